#pragma once
// Translation of the user interface: the texts are English in the code and
// turned into the chosen language at run time, through one dictionary file
// per language in the "Languages" folder beside the executable.

#include "messages/uTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLocale;

struct TDictEntry {
    QString En;
    QString Other;
};

enum TLoaded : uint8_t { loNo, loProcess, loYes };

// WorkFolder + "Languages/".
QString LanguagesFolder();

// The English name of a locale's language, as the dictionary files are named:
// "Czech" for cs_CZ; "English" for the C locale.
QString LanguageNameOf(const QLocale& Locale);

class TDictionary {
public:
    // Lists the languages and reads the chosen one.
    TDictionary();
    ~TDictionary();
    TDictionary(const TDictionary&) = delete;
    TDictionary& operator=(const TDictionary&) = delete;

    // The registered settings procedure of the language ("Options",
    // "Language"): reads (false) or writes (true) it.
    void RWLanguage(bool Save);
    // Notes the system's language and gives the name a missing setting
    // stands for.
    QString DefaultLanguage(const QString& SystemLanguage);
    // Makes the named language the chosen one (English for an unknown name,
    // letters a to z compared without case) and gives its name.
    QString ChooseLanguage(const QString& Name);
    // Makes the language at Index (−1 English) the chosen one.
    void SelectLanguage(int32_t Index);

    QString Translate(QString Line);
    void TranslateTexts(QStringList& Texts);
    // True when texts may need translating: a language is chosen, or was
    // during this run so that English texts have to come back.
    bool Translating() const { return FLanguageIndex >= 0 || FTranslatedOnce; }
    bool TranslatedOnce() const { return FTranslatedOnce; }
    // Writes the translated text of a file to a file of the translated name.
    void TranslateFile(const QString& FileName);

    // The chosen language: an index into AvailableLanguages, −1 for English.
    int32_t LanguageIndex() const { return FLanguageIndex; }
    // The system's language: −1 English, an index, or −2 when none matches.
    int32_t DefaultLanguageIndex() const { return FDefaultLanguageIndex; }
    // The dictionary files' names without ".csv", in the folder's sorted order.
    const QStringList& AvailableLanguages() const { return FAvailableLanguages; }
    QString LanguageName(int32_t Index) const;
    // The "Language" submenu, made by the widget layer; it goes with the
    // dictionary, since its items call back into it.
    QObject* LanguageMenu() const { return FLanguageMenu; }
    void SetLanguageMenu(QObject* Menu) { FLanguageMenu = Menu; }
    TLoaded Loaded() const { return FLoaded; }
    int32_t EntryCount() const { return FEntryCount; }

private:
    void ReadLanguages();
    int32_t IndexOfLanguage(const QString& Name) const;
    void LoadDictionary(const QString& FileName);
    void AddEntry(const QString& En, const QString& Other);
    // FileName is absolute.
    QString TranslatedFileName(const QString& FileName);

    int32_t FLanguageIndex = -1;
    QStringList FAvailableLanguages;
    // The file of each language, kept because the extension is listed in
    // any case ("Czech.CSV") and file names are case-sensitive.
    QStringList FLanguageFileNames;
    int32_t FDefaultLanguageIndex = -2;
    std::vector<TDictEntry> FEntries;
    int32_t FEntryCount = 0;
    TLoaded FLoaded = loNo;
    std::vector<int32_t> FAIndex;
    std::vector<uint32_t> FAValue;
    QPointer<QObject> FLanguageMenu;
    bool FTranslatedOnce = false;
};

// Shows a choice of language in the widgets (Changed false: the same language
// chosen again). The widget layer installs it at start; without it only the
// dictionary changes.
using TLanguageChosen = std::function<void(TDictionary& Dict, bool Changed)>;
void SetLanguageChosen(TLanguageChosen LanguageChosen);

// The program's dictionary; nullptr while there is none. TranslateText
// (messages/uTypes.h) goes through it once a dictionary was created.
extern TDictionary* Dictionary;


// The text without accelerator marks: every "&" goes, "&&" leaves one "&".
QString RemoveAccelerators(const QString& Line);
// The position of the character that the first accelerator mark names, or -1
// ("&&" is a plain "&", not a mark).
qsizetype AcceleratorPosition(const QString& Line);
inline bool HasAccelerator(const QString& Line) { return AcceleratorPosition(Line) >= 0; }
