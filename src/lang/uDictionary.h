#pragma once
// Translation of the user interface: the texts are English in the code and
// turned into the chosen language at run time, through one dictionary file
// per language in the "Languages" folder beside the executable.

#include "messages/uTypes.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLocale;
class QObject;
class QWidget;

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

    // Adds the "Language" submenu with one radio item per language to Menu.
    void CreateLanguageMenu(QMenu* Menu);

    // The registered settings procedure of the language ("Options",
    // "Language"): reads (false) or writes (true) it.
    void RWLanguage(bool Save);
    // Notes the system's language and gives the name a missing setting
    // stands for.
    QString DefaultLanguage(const QString& SystemLanguage);
    // Makes the named language the chosen one (English for an unknown name,
    // letters a to z compared without case) and gives its name.
    QString ChooseLanguage(const QString& Name);

    QString Translate(QString Line);
    void TranslateTexts(QStringList& Texts);
    // Every text of the window and of its components; the main window's own
    // caption is left alone (the program writes it).
    void TranslateForm(QWidget* Form);
    void TranslateComponent(QObject* Component);
    // The items of a menu or menu bar, recursively.
    void TranslateMenu(QWidget* Src);
    // Writes the translated text of a file to a file of the translated name.
    void TranslateFile(const QString& FileName);

    // The chosen language: an index into AvailableLanguages, −1 for English.
    int32_t LanguageIndex() const { return FLanguageIndex; }
    // The system's language: −1 English, an index, or −2 when none matches.
    int32_t DefaultLanguageIndex() const { return FDefaultLanguageIndex; }
    // The dictionary files' names without ".csv", in the folder's sorted order.
    const QStringList& AvailableLanguages() const { return FAvailableLanguages; }
    QString LanguageName(int32_t Index) const;
    QMenu* LanguageMenuItem() const { return FLanguageMenuItem; }
    TLoaded Loaded() const { return FLoaded; }
    int32_t EntryCount() const { return FEntryCount; }

private:
    void ReadLanguages();
    int32_t IndexOfLanguage(const QString& Name) const;
    void SelectLanguage(int32_t Index);
    void CheckLanguageItem();
    void TranslateLanguageMenu();
    void LoadDictionary(const QString& FileName);
    void AddEntry(const QString& En, const QString& Other);
    // True when texts may need translating: a language is chosen, or was
    // during this run so that English texts have to come back.
    bool Translating() const { return FLanguageIndex >= 0 || FTranslatedOnce; }
    QString TranslateKept(QObject* Object, const QByteArray& Role, const QString& Current);
    void TranslateChildren(QObject* Parent);
    void RetranslateWindows();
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
    QPointer<QMenu> FLanguageMenuItem;
    bool FTranslatedOnce = false;
};

// Changes the caption of one of the framework's windows, which keep their
// caption apart from the window title: Change gets the current caption and
// gives the new one; false for any other widget. The window layer installs it
// at start; without it the title of every window changes.
using TChangeCaption =
    std::function<bool(QWidget* Form, const std::function<QString(const QString& Current)>& Change)>;
void SetChangeCaption(TChangeCaption ChangeCaption);

// The program's dictionary; nullptr while there is none. TranslateText
// (messages/uTypes.h) goes through it once a dictionary was created.
extern TDictionary* Dictionary;


// The text without accelerator marks: every "&" goes, "&&" leaves one "&".
QString RemoveAccelerators(const QString& Line);
