#pragma once
// A languages folder of the tests' own: the program's work folder points to a
// temporary folder while it lives.

#include "files/uFiles.h"
#include "lang/uDictionary.h"
#include "support/TestSupport.h"

#include "lang/uCSVFile.h"

#include <QDir>

#include <algorithm>
#include <cmath>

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

// The English texts made about 40 % longer, every letter one with a mark, in
// brackets: a language that shows where a window cuts or overlaps a text, and
// where a text passes by the dictionary. Made from the English keys of a
// shipped dictionary, for the tests alone.
inline QString PseudoText(const QString& English)
{
    static const QString Small = QStringLiteral("åƀçďéƒǵĥíĵķļɱñőƥʠŕšţűṽŵẋýž");
    static const QString Capital = QStringLiteral("ÅƁÇĎÉƑǴĤÍĴĶĻṀÑŐƤɊŔŠŢŰṼŴẊÝŽ");
    QString Result = QStringLiteral("[");
    for (qsizetype i = 0; i < English.size(); ++i) {
        const char16_t C = English[i].unicode();
        // Placeholders stay what they are.
        if (C == u'%' && i + 1 < English.size() && English[i + 1].isDigit()) {
            Result += English.mid(i, 2);
            ++i;
        } else if (C >= u'a' && C <= u'z')
            Result += Small[C - u'a'];
        else if (C >= u'A' && C <= u'Z')
            Result += Capital[C - u'A'];
        else
            Result += English[i];
    }
    const qsizetype Padding = std::max<qsizetype>(1, qsizetype(std::lround(English.size() * 0.4)) - 3);
    return Result + u' ' + QString(Padding, u'~') + u']';
}

// The shipped dictionaries and "Pseudo" beside them.
struct TShippedAndPseudoLanguages : TShippedLanguages {
    TShippedAndPseudoLanguages()
    {
        TCSVFile Shipped(2);
        QByteArray Csv = "\xEF\xBB\xBF";
        const auto Quoted = [](QString Field) { return u'"' + Field.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
        if (Shipped.Open(Folder.File(QStringLiteral("Languages/German.csv"))))
            while (!Shipped.Eof())
                if (const QString En = Shipped.ReadLine()[0]; !En.isEmpty())
                    Csv += (Quoted(En) + u'\t' + Quoted(PseudoText(En)) + u'\n').toUtf8();
        AddLanguage(QStringLiteral("Pseudo"), Csv);
    }
};
