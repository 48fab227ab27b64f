#pragma once
// A languages folder of the tests' own: the program's work folder points to a
// temporary folder while it lives.

#include "files/uFiles.h"
#include "lang/uDictionary.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

class TLanguagesFolder {
public:
    TLanguagesFolder() { QDir().mkpath(Folder.File(QStringLiteral("Languages"))); }

    void AddLanguage(const QString& Name, const QByteArray& Csv) const
    {
        Folder.Write(QStringLiteral("Languages/") + Name + QStringLiteral(".csv"), Csv);
    }

    TTestFolder Folder;

private:
    TFolderAt FAt{WorkFolder, Folder.Path()};
};

// The shipped dictionaries, copied into a languages folder of the tests' own.
struct TShippedLanguages : TLanguagesFolder {
    TShippedLanguages()
    {
        Folder.CopyFiles(SourcePath(QStringLiteral("assets/Languages")), QStringLiteral("Languages"));
    }
};

// Two small dictionaries of the tests' own.
inline const QByteArray CzechCsv = "# Test dictionary\n"
                                   "open;otevřít\n"
                                   "Open file;Otevřít soubor\n"
                                   "file;soubor\n"
                                   "\"Save as\";\"Uložit jako\"\n"
                                   "#Save;Comment\n"
                                   "Cancel;Zrušit\n"
                                   "Options;Možnosti\n"
                                   "Name;Jméno\n"
                                   "Language;Jazyk\n"
                                   "Default;Výchozí\n"
                                   "ReadMe;ČtiMě\n"
                                   "Untranslated;\n";
inline const QByteArray GermanCsv = "Open\tÖffnen\n"
                                    "Cancel\tAbbrechen\n"
                                    "Options\tOptionen\n"
                                    "Name\tName\n"
                                    "Language\tSprache\n"
                                    "Default\tStandard\n"
                                    "ReadMe\t../ReadMe\n";

// Czech and German, written before the dictionary that lists them is made.
struct TTestLanguages : TLanguagesFolder {
    TTestLanguages()
    {
        AddLanguage("German", GermanCsv);
        AddLanguage("Czech", CzechCsv);
        Folder.Write("Languages/Notes.txt", "not a language");
    }
};

// A dictionary over the test languages, English until a test chooses.
class TDictionaryFixture : public testing::Test {
protected:
    TDictionary& Czech()
    {
        Dict.ChooseLanguage("Czech");
        return Dict;
    }

    TTestLanguages Languages;
    TDictionary Dict;
};
