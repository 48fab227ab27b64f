#include "lang/uDictionary.h"

#include "config/uDIniFile.h"
#include "files/uCharTable.h"
#include "files/uFiles.h"
#include "lang/uCSVFile.h"
#include "messages/uTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

TDictionary* Dictionary = nullptr;

namespace {
const QString English = QStringLiteral("English");

bool IsSmallAscii(QChar C) { return C >= u'a' && C <= u'z'; }

// A character from 128 on (such as a letter with a diacritic) is part of a
// word, whatever the scanners' table says of it.
bool IsWordDelimiter(QChar C) { return C.unicode() < 128 && GetCharType(C, StandardCharTable) != ctLetter; }

// Replaces each whole-word occurrence of the entry's English text. A line of
// one character is never changed.
void ReplaceWords(QString& Line, const TDictEntry& Entry)
{
    const QString Key = UpperAscii(Entry.En);
    QString Upper = UpperAscii(Line);
    qsizetype p = 0;
    while (p < Line.size() - 1) {
        const qsizetype q = Upper.indexOf(Key, p);
        if (q < 0)
            return;
        const qsizetype End = q + Key.size();
        const QChar Before = q > 0 ? Line[q - 1] : QChar(0);
        const QChar After = End < Line.size() ? Line[End] : QChar(0);
        if (!IsWordDelimiter(Before) || !IsWordDelimiter(After) || Before == u'/') {
            p = End;
            continue;
        }
        QString R = Entry.Other;
        // A sentence that starts with the word keeps its capital.
        if (q == 0 && R[0] != Line[0] && !IsSmallAscii(Line[0]))
            R.replace(0, 1, QLocale::system().toUpper(R.left(1)));
        Line.replace(q, Key.size(), R);
        Upper.replace(q, Key.size(), UpperAscii(R));
        p = q + R.size();
    }
}

// A plain file name: a translated name is a text from outside and must not
// lead out of the folder it is written to.
bool IsPlainFileName(const QString& Name)
{
    return !Name.isEmpty() && !Name.contains(u'/') && Name != u"." && Name != u"..";
}

QString AbsoluteInWorkFolder(const QString& FileName)
{
    return QDir::cleanPath(QDir(WorkFolder).absoluteFilePath(FileName));
}

TLanguageChosen LanguageChosen;

// Whichever dictionary is the program's at the moment; English while none.
QString TranslateByDictionary(const QString& Text) { return Dictionary ? Dictionary->Translate(Text) : Text; }
} // namespace

void SetLanguageChosen(TLanguageChosen ALanguageChosen) { LanguageChosen = std::move(ALanguageChosen); }

QString LanguagesFolder() { return WorkFolder + QStringLiteral("Languages/"); }

QString LanguageNameOf(const QLocale& Locale)
{
    const QLocale::Language Language = Locale.language();
    // The C locale speaks English.
    if (Language == QLocale::C || Language == QLocale::AnyLanguage)
        return English;
    return QLocale::languageToString(Language);
}

TDictionary::TDictionary()
{
    SetTranslator(TranslateByDictionary);
    ReadLanguages();
    // Registering reads the stored choice at once; without a configuration
    // the system's language stands.
    if (MainIni)
        MainIni->RegisterRW(TRWOptions(this, &TDictionary::RWLanguage));
    else
        RWLanguage(false);
}

TDictionary::~TDictionary()
{
    // Normally unregistered (and so stored) already at the end of the run;
    // a dictionary freed otherwise must not stay registered.
    const TRWOptions Language(this, &TDictionary::RWLanguage);
    if (MainIni && std::ranges::find(MainIni->RWList(), Language) != MainIni->RWList().end())
        MainIni->UnregisterRW(Language);
    // The items call back into this object, so they go with it.
    delete FLanguageMenu.data();
}

void TDictionary::ReadLanguages()
{
    FAvailableLanguages.clear();
    FLanguageFileNames.clear();
    if (!FolderExistsEx(LanguagesFolder()))
        return;
    int32_t Count = 0;
    ReadDir(FLanguageFileNames, Count, LanguagesFolder(), true, false, false, true, {QStringLiteral("csv")});
    FLanguageFileNames.resize(Count);
    for (const QString& Name : std::as_const(FLanguageFileNames))
        FAvailableLanguages += DelFileExt(Name);
}

QString TDictionary::LanguageName(int32_t Index) const
{
    if (Index < 0)
        return English;
    if (Index >= FAvailableLanguages.size())
        return QStringLiteral("Unknown");
    return FAvailableLanguages[Index];
}

int32_t TDictionary::IndexOfLanguage(const QString& Name) const
{
    const QString Key = UpperAscii(Name);
    for (int32_t i = 0; i < FAvailableLanguages.size(); ++i)
        if (UpperAscii(FAvailableLanguages[i]) == Key)
            return i;
    return -1;
}

void TDictionary::RWLanguage(bool Save)
{
    QString Value = Save ? LanguageName(FLanguageIndex) : DefaultLanguage(LanguageNameOf(QLocale::system()));
    if (MainIni)
        MainIni->RWString(QStringLiteral("Options"), QStringLiteral("Language"), Value, Save);
    if (!Save)
        ChooseLanguage(Value);
}

QString TDictionary::DefaultLanguage(const QString& SystemLanguage)
{
    if (SystemLanguage == English)
        FDefaultLanguageIndex = -1;
    else {
        const int32_t Index = IndexOfLanguage(SystemLanguage);
        FDefaultLanguageIndex = Index >= 0 ? Index : -2;
    }
    return SystemLanguage;
}

QString TDictionary::ChooseLanguage(const QString& Name)
{
    SelectLanguage(IndexOfLanguage(Name));
    return LanguageName(FLanguageIndex);
}

// A new language brings its own dictionary and new texts in the windows that
// have been translated.
void TDictionary::SelectLanguage(int32_t Index)
{
    const bool Changed = Index != FLanguageIndex;
    FLanguageIndex = Index;
    if (Changed) {
        FLoaded = loNo;
        FEntries.clear();
        FEntryCount = 0;
        FAIndex.clear();
        FAValue.clear();
        if (Index >= 0)
            FTranslatedOnce = true;
    }
    if (LanguageChosen)
        LanguageChosen(*this, Changed);
}

void TDictionary::AddEntry(const QString& En, const QString& Other)
{
    int64_t Needed = int64_t(FEntryCount) + 1;
    if (GrowCapacity(int64_t(FEntries.size()), Needed))
        FEntries.resize(size_t(Needed));
    FEntries[size_t(FEntryCount)] = {En, Other};
    ++FEntryCount;
}

void TDictionary::LoadDictionary(const QString& FileName)
{
    FLoaded = loProcess;
    FEntryCount = 0;
    TCSVFile File(2);
    if (File.Open(FileName))
        while (!File.Eof()) {
            const QStringList Fields = File.ReadLine();
            // An empty English text would match everywhere; an empty
            // translation would wipe the English text out of the interface.
            if (!Fields[0].isEmpty() && !Fields[1].isEmpty())
                AddEntry(Fields[0], Fields[1]);
        }
    FAIndex.resize(size_t(FEntryCount));
    FAValue.resize(size_t(FEntryCount));
    for (int32_t i = 0; i < FEntryCount; ++i) {
        FAIndex[size_t(i)] = i;
        FAValue[size_t(i)] = uint32_t(FEntries[size_t(i)].Other.size());
    }
    // Longer translations first, so that "Open file" wins over "Open".
    std::stable_sort(FAIndex.begin(), FAIndex.end(),
                     [this](int32_t A, int32_t B) { return FAValue[size_t(A)] > FAValue[size_t(B)]; });
    FLoaded = loYes;
}

QString TDictionary::Translate(QString Line)
{
    if (FLanguageIndex < 0 || FLanguageIndex >= FAvailableLanguages.size())
        return Line;
    if (FLoaded == loNo)
        LoadDictionary(LanguagesFolder() + FLanguageFileNames[FLanguageIndex]);
    // While loading, messages about the file stay English.
    if (FLoaded != loYes)
        return Line;
    Line = RemoveAccelerators(Line);
    for (const int32_t Index : FAIndex)
        ReplaceWords(Line, FEntries[size_t(Index)]);
    return Line;
}

void TDictionary::TranslateTexts(QStringList& Texts)
{
    if (FLanguageIndex < 0)
        return;
    for (QString& Text : Texts)
        Text = Translate(Text);
}

void TDictionary::TranslateFile(const QString& FileName)
{
    if (FLanguageIndex < 0)
        return;
    const QString Source = AbsoluteInWorkFolder(FileName);
    QString Text;
    if (ReadStringFromFile(Source, Text))
        WriteStringToFile(TranslatedFileName(Source), Translate(Text), false, fcUTF8);
}

// The translated name part in the work folder; when that is the file itself,
// its name with "En" before the extension, so the source is never overwritten.
QString TDictionary::TranslatedFileName(const QString& FileName)
{
    const QFileInfo Source(FileName);
    QString Name = Translate(Source.fileName());
    if (!IsPlainFileName(Name))
        Name = Source.fileName();
    const QString Target = AbsoluteInWorkFolder(Name);
    if (Target != Source.filePath())
        return Target;
    const QString Suffix = Source.suffix();
    const QString Base = Source.path() + u'/' + Source.completeBaseName() + QStringLiteral("En");
    return Suffix.isEmpty() ? Base : Base + u'.' + Suffix;
}

QString RemoveAccelerators(const QString& Line)
{
    QString Result;
    Result.reserve(Line.size());
    for (qsizetype i = 0; i < Line.size(); ++i)
        if (Line[i] != u'&')
            Result += Line[i];
        else if (i + 1 < Line.size() && Line[i + 1] == u'&')
            Result += Line[++i];
    return Result;
}

qsizetype AcceleratorPosition(const QString& Line)
{
    for (qsizetype i = 0; i + 1 < Line.size(); ++i)
        if (Line[i] == u'&') {
            if (Line[i + 1] != u'&')
                return i + 1;
            ++i;
        }
    return -1;
}
