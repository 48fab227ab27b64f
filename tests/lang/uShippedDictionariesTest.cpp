/*
 * Checks the dictionaries shipped with the program against the program itself. One group of tests
 * reads each shipped file directly and compares its entries with what the dictionary class makes
 * of them. It also scans the C++ sources for texts shown to the user and requires a translation
 * for them: comments are stripped, calls are found by name, the right argument is cut out and its
 * string literals collected. The last group runs the real main window and switches its language.
 * Code that translates without being handed a dictionary uses the global Dictionary pointer, which
 * tests set and must clear before their own dictionary is destroyed.
 */
#include "controls/uDButton.h"
#include "controls/uTranslateControls.h"
#include "core/uMain.h"
#include "core/uWords.h"
#include "lang/uCSVFile.h"
#include "lang/uDictionary.h"

#include "support/LangTestSupport.h"

#include "messages/uMsg.h"
#include "messages/uParserMsg.h"
#include "values/uInputFormat.h"

#include <QDirIterator>
#include <QMenu>
#include <QRegularExpression>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The first letter as it comes out at the start of a line.
QString AtLineStart(const TDictEntry& Entry)
{
    // Both texts must be non-empty, since their first characters are read. An entry "Open" with
    // "otevřít" is expected as "Otevřít", while "open" with "otevřít" stays small because the
    // English begins with a small letter.
    QString Expected = Entry.Other;
    const QChar First = Entry.En[0];
    if (Expected[0] != First && !(First >= u'a' && First <= u'z'))
        Expected[0] = Expected[0].toUpper();
    return Expected;
}

// The texts the program shows, taken from its sources: every string literal in
// the argument that carries the text of a translation or message call, also
// inside a helper of the same file that builds that argument. Texts are
// written as QStringLiteral or u"" (plain literals there are names, such as
// property names); dictionary entries hold no line breaks, so each line of a
// literal is a text of its own; pieces without a letter ("<", "%1") are none.
struct TTextArgument {
    const char* Function;
    int Argument;
};
// Argument numbers count from zero, so RegisterParam is read at its second argument. Calls are
// matched by bare name, whatever object they are made on. A new function that shows text has to be
// added here, or its texts go unchecked.
const TTextArgument TextArguments[] = {
    {"TranslateText", 0}, {"Information", 0}, {"Warning", 0},   {"ErrorMsg", 0},       {"ErrorMsgRetry", 0},
    {"Confirmation", 0},  {"MsgDlg", 0},      {"setText", 0},   {"addMenu", 0},        {"SetCaption", 0},
    {"setTitle", 0},      {"setToolTip", 0},  {"setWindowTitle", 0}, {"RegisterParam", 1},
    {"AddItem", 2},       {"AddSubmenu", 2},      {"setAccessibleName", 0}, {"setAccessibleDescription", 0},
};

QString WithoutComments(const QString& Source)
{
    QString Result;
    for (qsizetype i = 0; i < Source.size(); ++i) {
        const QChar C = Source[i];
        if (C == u'"' || C == u'\'') {
            // Literals are copied whole, so "//" within a string does not start a comment. The
            // search steps over a backslash together with the character after it, so an escaped
            // quote does not end the literal.
            const qsizetype End = [&] {
                qsizetype j = i + 1;
                while (j < Source.size() && Source[j] != C)
                    j += Source[j] == u'\\' ? 2 : 1;
                return j;
            }();
            Result += Source.mid(i, End - i + 1);
            // Leaves i on the closing quote; the loop's own increment then moves past it.
            i = End;
        } else if (Source.mid(i, 2) == QLatin1String("//"))
            i = Source.indexOf(u'\n', i) - 1;
        else if (Source.mid(i, 2) == QLatin1String("/*"))
            i = Source.indexOf(QLatin1String("*/"), i) + 1;
        else
            Result += C;
        // A line comment that ends the text without a line break makes indexOf return -1, so i
        // becomes -2 and the copy is complete. Otherwise i stops just before the line break, which
        // is kept.
        if (i < 0)
            break;
    }
    return Result;
}

// The end of the bracketed span that opens at Source[Open], past strings.
qsizetype SpanEnd(const QString& Source, qsizetype Open)
{
    const QChar OpenChar = Source[Open];
    // Only the kind of bracket found at Open is counted; anything other than "(" is taken as "{".
    const QChar CloseChar = OpenChar == u'(' ? u')' : u'}';
    // The bracket at Open itself raises the depth to 1, so its partner brings it back to 0. In
    // "(a(b)c)" the depth runs 1, 2, 1, 0 and the result is 6.
    int Depth = 0;
    for (qsizetype i = Open; i < Source.size(); ++i) {
        const QChar C = Source[i];
        if (C == u'"') {
            for (++i; i < Source.size() && Source[i] != u'"'; ++i)
                if (Source[i] == u'\\')
                    ++i;
        } else if (C == OpenChar)
            ++Depth;
        else if (C == CloseChar && --Depth == 0)
            return i;
    }
    // An unclosed span runs to the end of the text, so callers can always cut up to the result.
    return Source.size();
}

// The Index-th top-level argument of the call whose "(" is at Open.
QString ArgumentOf(const QString& Source, qsizetype Open, int Index)
{
    const qsizetype Close = SpanEnd(Source, Open);
    // Commas split arguments only at depth 0 and outside strings. For (x, QStringLiteral("A, b"),
    // y) and Index 1, the first comma moves Start past x, the one in the string is skipped, and
    // the third ends the argument.
    int Depth = 0;
    int Current = 0;
    qsizetype Start = Open + 1;
    for (qsizetype i = Open + 1; i < Close; ++i) {
        const QChar C = Source[i];
        if (C == u'"')
            for (++i; i < Close && Source[i] != u'"'; ++i)
                i += Source[i] == u'\\' ? 1 : 0;
        else if (C == u'(' || C == u'{' || C == u'[')
            ++Depth;
        else if (C == u')' || C == u'}' || C == u']')
            --Depth;
        else if (C == u',' && Depth == 0) {
            if (Current == Index)
                return Source.mid(Start, i - Start);
            ++Current;
            Start = i + 1;
        }
    }
    // The last argument has no comma after it and ends at the closing bracket. A call with too few
    // arguments gives an empty string, in which no literals are found.
    return Current == Index ? Source.mid(Start, Close - Start) : QString();
}

QStringList LiteralsIn(const QString& Code)
{
    // The word boundary keeps an identifier that merely ends in u from counting as a prefix, and
    // escaped characters are matched in pairs so that \" stays inside the captured text.
    static const QRegularExpression Literal(QStringLiteral(R"re((?:QStringLiteral\(|\bu)"((?:[^"\\]|\\.)*)")re"));
    QStringList Pieces;
    for (const QRegularExpressionMatch& Match : Literal.globalMatch(Code)) {
        QString Text = Match.captured(1);
        // The capture is source spelling, not the run-time string, so escapes are still two
        // characters each. A literal written as u"Save\nOpen\n%1" is split at the two \n and gives
        // "Save" and "Open"; "%1" has no letter and is dropped.
        Text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\t"), QLatin1String(" "));
        for (const QString& Piece : Text.split(QLatin1String("\\n")))
            if (std::any_of(Piece.begin(), Piece.end(), [](QChar C) { return C.isLetter(); }))
                Pieces += Piece;
    }
    return Pieces;
}

// The body of a function of the file that yields a string, or nothing.
QString HelperBody(const QString& Source, const QString& Name)
{
    // Requiring "{" after the parameter list rules out calls and plain declarations, and barring
    // ";" and "{" within the list stops a match from running on into a later function.
    const QRegularExpression Definition(QStringLiteral(R"(\bQString\s+%1\s*\([^;{]*\)\s*\{)").arg(Name));
    const QRegularExpressionMatch Match = Definition.match(Source);
    if (!Match.hasMatch())
        return QString();
    // The match ends just behind the "{", so one step back is the bracket SpanEnd needs.
    const qsizetype Open = Match.capturedEnd() - 1;
    return Source.mid(Open, SpanEnd(Source, Open) - Open);
}

QStringList ShownTexts()
{
    const QString SourceFolder = SourcePath(QStringLiteral("src"));
    // The match ends at the "(", so the search goes on inside the arguments and finds nested calls
    // too.
    static const QRegularExpression Call(QStringLiteral(R"(\b(\w+)\s*\()"));
    QStringList Texts;
    QDirIterator Files(SourceFolder, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (Files.hasNext()) {
        QFile File(Files.next());
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        const QString Source = WithoutComments(QString::fromUtf8(File.readAll()));
        for (const QRegularExpressionMatch& Match : Call.globalMatch(Source)) {
            const QString Name = Match.captured(1);
            for (const TTextArgument& Text : TextArguments) {
                if (Name != QLatin1String(Text.Function))
                    continue;
                const QString Argument = ArgumentOf(Source, Match.capturedEnd() - 1, Text.Argument);
                Texts += LiteralsIn(Argument);
                // Helpers are followed one level deep: calls inside a helper's body are not looked
                // up in turn. A name without a QString definition in the same file has an empty
                // body and adds nothing.
                for (const QRegularExpressionMatch& Inner : Call.globalMatch(Argument))
                    Texts += LiteralsIn(HelperBody(Source, Inner.captured(1)));
            }
        }
    }
    Texts.removeDuplicates();
    return Texts;
}

// The parameter is a language name, which serves as file name, as the name to choose and as the
// ending of the test's name.
class ShippedDictionaryTest : public testing::TestWithParam<const char*> {
protected:
    std::vector<TDictEntry> Entries() const
    {
        TCSVFile File(2);
        const QString Name = QStringLiteral("Languages/") + GetParam() + QStringLiteral(".csv");
        EXPECT_TRUE(File.Open(Languages.Folder.File(Name)));
        std::vector<TDictEntry> Result;
        while (!File.Eof()) {
            const QStringList Fields = File.ReadLine();
            // When only remarks or empty lines remain, the last read returns two empty fields,
            // which are no entry. A record with just one side empty is kept so that the tests can
            // report it.
            if (!Fields[0].isEmpty() || !Fields[1].isEmpty())
                Result.push_back({Fields[0], Fields[1]});
        }
        return Result;
    }

    // Declared before Dict, so the folder is set up before the dictionary is made and goes after
    // it.
    TShippedLanguages Languages;
    TDictionary Dict;
};

TEST_P(ShippedDictionaryTest, TranslatesEveryEntryToItsOwnTranslation)
{
    const std::vector<TDictEntry> All = Entries();
    // Without this, a file that could not be read would let the loop below pass with nothing
    // checked.
    ASSERT_GT(All.size(), 100u);
    ASSERT_EQ(Dict.ChooseLanguage(GetParam()), GetParam());
    for (const TDictEntry& Entry : All) {
        EXPECT_FALSE(Entry.En.isEmpty());
        EXPECT_FALSE(Entry.En.contains(u'&')) << Entry.En.toStdString(); // marks are gone before matching
        EXPECT_FALSE(Entry.Other.trimmed().isEmpty()) << Entry.En.toStdString();
        // No other entry, longer or shorter, spoils a text the dictionary knows.
        EXPECT_EQ(Dict.Translate(Entry.En), AtLineStart(Entry)) << Entry.En.toStdString();
    }
    // The dictionary is loaded by the translations above. A row it drops while loading makes the
    // counts differ.
    EXPECT_EQ(Dict.EntryCount(), int32_t(All.size()));
}

TEST_P(ShippedDictionaryTest, CoversEveryTextTheProgramShows)
{
    Dict.ChooseLanguage(GetParam());
    QStringList Texts = ShownTexts();
    ASSERT_GT(Texts.size(), 30) << "the sources were found and read";
    // Built from tables at run time rather than written out at a call.
    for (const QString& Name : MsgTypeNames)
        Texts += Name;
    for (const QString& Caption : DlgBtnNames)
        Texts += Caption;
    // A text is covered when the dictionary has it as an entry (its
    // translation may be the same word, as "OK") or translates it.
    QStringList Known;
    for (const TDictEntry& Entry : Entries())
        Known += Entry.En;
    for (const QString& Text : Texts) {
        // Translate removes accelerator marks itself, so its result is compared with the text
        // without them: "&File" coming back as "File" counts as untranslated.
        const QString Plain = QString(Text).remove(u'&');
        EXPECT_TRUE(Known.contains(Plain.trimmed(), Qt::CaseInsensitive) || Dict.Translate(Text) != Plain)
            << Text.toStdString();
    }
}

TEST_P(ShippedDictionaryTest, NumberFieldsExplainInTheLanguage)
{
    Dict.ChooseLanguage(GetParam());
    // TextToInteger is given no dictionary, so its messages can be translated only through the
    // global pointer.
    Dictionary = &Dict;
    // Out of range, unknown, unfinished, a number too large for any field.
    for (const char* Typed : {"400", "abc", "(1+", "1e99999"}) {
        TParserMessages Messages;
        TextToInteger(QLatin1String(Typed), ifDisplay, 0, 14, 365, 1, &Messages);
        const QString Shown = Messages.ToString();
        EXPECT_FALSE(Shown.isEmpty()) << Typed;
        // Pieces of the English messages; finding one of them means that part of the message was
        // left untranslated.
        for (const char* English : {"Error", "out of range", "expected", "Undeclared", "Value"})
            EXPECT_FALSE(Shown.contains(QLatin1String(English))) << Typed << ": " << qPrintable(Shown);
    }
    // Dict dies with the fixture, so the pointer must not outlive the test. The checks above are
    // EXPECTs because a failing ASSERT would return before this line.
    Dictionary = nullptr;
}

// The last argument names the tests after the language instead of a number. GoogleTest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedDictionaryTest, testing::Values("Czech", "German"),
                         [](const testing::TestParamInfo<const char*>& Info) { return std::string(Info.param); });

// The program's main window with the shipped dictionaries as the program's own.
class MainWindowLanguageTest : public testing::Test {
protected:
    MainWindowLanguageTest()
    {
        // Set before the window is built, so that texts translated during construction already
        // find the dictionary and its language.
        Dictionary = &Dict;
        Dict.ChooseLanguage("Czech");
        Window = std::make_unique<TfMain>();
        TranslateForm(Dict, Window.get());
        // One phrase in each list makes the outcome of Generate certain: the captions can only say
        // 1/1.
        FreePhraseLists();
        PhraseLists[0].Append(u"Why");
        PhraseLists[1].Append(u"Because");
    }
    ~MainWindowLanguageTest() override
    {
        FreePhraseLists();
        // The window goes while Dictionary still points to a living object; the pointer is cleared
        // before Dict itself is destroyed.
        Window.reset();
        Dictionary = nullptr;
    }
    QStringList MenuTitles() const
    {
        return {Window->File1->title(), Window->Options1->title(), Window->Help1->title()};
    }
    void Generate() const { QTest::mouseClick(Window->ButtonGenerate, Qt::LeftButton); }
    // Item 0 is English and the dictionaries follow in their sorted order, so an item's number is
    // the language index plus one: Czech 1, German 2.
    QAction* LanguageItem(int Index) const { return LanguageMenuItem(Dict)->actions().value(Index); }

    TShippedLanguages Languages;
    TDictionary Dict;
    std::unique_ptr<TfMain> Window;
};

TEST_F(MainWindowLanguageTest, SpeaksCzechAndKeepsItsOwnCaption)
{
    Window->show();
    // The caption is not translated with the form; it changes language once Generate writes the
    // numbered captions.
    EXPECT_EQ(Window->windowTitle(), "Question -> Answer");
    EXPECT_EQ(MenuTitles(), QStringList({"&Soubor", "&Možnosti", "&Nápověda"}));
    EXPECT_EQ(Window->ButtonGenerate->text(), "&Generovat");
    ASSERT_NE(LanguageMenuItem(Dict), nullptr);
    EXPECT_EQ(Window->Options1->actions().value(0), LanguageMenuItem(Dict)->menuAction());
    EXPECT_EQ(LanguageMenuItem(Dict)->title(), "&Jazyk");
    EXPECT_TRUE(LanguageItem(1)->isChecked());

    Generate();
    EXPECT_EQ(Window->windowTitle(), "Otázka 1/1 -> Odpověď 1/1");
}

TEST_F(MainWindowLanguageTest, ChoosingALanguageRetranslatesAtOnceWithWorkingAccelerators)
{
    Window->show();
    // Qt delivers shortcuts and mnemonics to the active window only, so the key presses below
    // depend on this wait.
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    ASSERT_EQ(RemoveAccelerators(LanguageItem(2)->text()), "German");
    LanguageItem(2)->trigger();
    EXPECT_EQ(MenuTitles(), QStringList({"&Datei", "&Optionen", "&Hilfe"}));
    EXPECT_EQ(Window->ButtonGenerate->text(), "&Erzeugen");
    EXPECT_EQ(LanguageMenuItem(Dict)->title(), "&Sprache");
    // A mnemonic clicks as an animated press does, a moment later.
    QTest::keyClick(Window.get(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window->windowTitle() == "Frage 1/1 -> Antwort 1/1"; }));
    // The letters follow the new texts: Alt+E came from "&Erzeugen" and Alt+D comes from "&Datei".
    QTest::keyClick(Window.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window->File1->isVisible(); }));
    // The arrows walk on to the next menu.
    QTest::keyClick(Window->File1, Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window->Options1->isVisible(); }));
    // An open popup menu takes the keyboard, so it is closed before F10 is sent to the window.
    Window->Options1->close();
    QTest::keyClick(Window.get(), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window->File1->isVisible(); }));
    Window->File1->close();

    // Going back to English has to restore the original texts together with their marks, after two
    // other languages have replaced them.
    LanguageItem(0)->trigger();
    EXPECT_EQ(MenuTitles(), QStringList({"&File", "&Options", "&Help"}));
    EXPECT_EQ(Window->ButtonGenerate->text(), "&Generate");
    Generate();
    EXPECT_EQ(Window->windowTitle(), "Question 1/1 -> Answer 1/1");
}

} // namespace
