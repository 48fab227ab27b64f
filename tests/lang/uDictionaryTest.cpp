/*
 * Drives the dictionary class through its public calls: listing language files, choosing one by
 * stored name or system locale, then translating lines, lists and whole files. Most tests share a
 * fixture that supplies a work folder as Languages and a dictionary as Dict, and Czech() hands
 * back that dictionary with Czech chosen. Choosing a language and reading its file are separate
 * steps, so tests can change the folder in between. Message windows are answered by a helper
 * object that also records what was shown.
 */
#include "lang/uDictionary.h"

#include "support/LangTestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
using DictionaryTest = TDictionaryFixture;

TEST_F(DictionaryTest, ListsTheLanguagesSorted)
{
    EXPECT_EQ(Dict.AvailableLanguages(), QStringList({"Czech", "German"}));
    // Index -1 is English, which needs no file. With two dictionaries the valid indexes are 0 and
    // 1, so 2 is the first one past the end.
    EXPECT_EQ(Dict.LanguageName(-1), "English");
    EXPECT_EQ(Dict.LanguageName(2), "Unknown");
}

// Names sort in the user's order, not by character codes, and the
// extension is found in any case.
TEST(DictionaryLanguages, ListsAndLoadsFilesWhateverTheirNameCase)
{
    TLanguagesFolder Languages;
    Languages.Folder.Write("Languages/Polish.CSV", "Open;Otwórz\n");
    Languages.AddLanguage("czech", "Open;Otevřít\n");
    TDictionary Dict;
    // By character codes "P" (0x50) would come before "c" (0x63).
    EXPECT_EQ(Dict.AvailableLanguages(), QStringList({"czech", "Polish"}));
    Dict.ChooseLanguage("Polish");
    EXPECT_EQ(Dict.Translate("Open"), "Otwórz");
}

TEST_F(DictionaryTest, TranslatesWholeWordsLongestTranslationFirst)
{
    struct TCase {
        const char* Line;
        const char* Expected;
    };
    // Letters on either side block a match but digits do not: "file1" is translated while "filež"
    // is left alone.
    const TCase Cases[] = {
        {"&Open file...", "Otevřít soubor..."},
        {"Open", "Otevřít"},                  // capital kept at the line's start
        {"open", "otevřít"},                  // a small letter stays small
        {"Please open it", "Please otevřít it"},
        {"profile", "profile"},               // letters on both sides
        {"/file", "/file"},                   // a slash before it
        {"file1", "soubor1"},
        {"(file)", "(soubor)"},
        {"filež", "filež"},                   // a letter with a diacritic is part of the word
        {"Save as", "Uložit jako"},          // a quoted field
        {"Save", "Save"},                     // the remark line gives no entry
        {"Save && Exit", "Save & Exit"},
        {"Untranslated", "Untranslated"},     // an empty translation is no entry
        {"", ""},
    };
    TDictionary& D = Czech();
    for (const TCase& Case : Cases)
        EXPECT_EQ(D.Translate(QString::fromUtf8(Case.Line)), QString::fromUtf8(Case.Expected)) << Case.Line;
    EXPECT_EQ(D.Loaded(), loYes);
    // Must be changed together with the fixture's Czech file; remark lines and rows with an empty
    // translation do not count.
    EXPECT_EQ(D.EntryCount(), 10);
}

TEST_F(DictionaryTest, EnglishLeavesTextsAsTheyAre)
{
    Dict.ChooseLanguage("English");
    // English returns the text untouched, so even "&&" stays doubled, unlike in a chosen
    // dictionary language.
    EXPECT_EQ(Dict.Translate("Save && &Open"), "Save && &Open");
    EXPECT_EQ(Dict.Loaded(), loNo);
    QStringList Texts{"&Open", "Cancel"};
    Dict.TranslateTexts(Texts);
    EXPECT_EQ(Texts, QStringList({"&Open", "Cancel"}));
}

TEST_F(DictionaryTest, TranslatesAListInPlace)
{
    QStringList Texts{"&Open", "Cancel", "Other"};
    Czech().TranslateTexts(Texts);
    EXPECT_EQ(Texts, QStringList({"Otevřít", "Zrušit", "Other"}));
}

TEST_F(DictionaryTest, AMissingDictionaryOnlyDropsTheAcceleratorMarks)
{
    // Czech() only chooses the language. The file is read at the first translation, so it can
    // still be removed here and the error appears in Translate.
    Czech();
    ASSERT_TRUE(QFile::remove(Languages.Folder.File("Languages/Czech.csv")));
    TMessageAnswers Answers("&Ignore");
    EXPECT_EQ(Dict.Translate("&Open && Close"), "Open & Close");
    EXPECT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Dict.EntryCount(), 0);
}

TEST_F(DictionaryTest, TheSystemLanguageIsTheDefaultWhenItHasADictionary)
{
    struct TCase {
        const char* Locale;
        const char* Chosen;
        int32_t DefaultIndex;
    };
    // The index also tells why English was taken: -1 when the system itself is English, -2 when
    // its language has no dictionary.
    const TCase Cases[] = {
        {"cs_CZ", "Czech", 0},
        {"de_AT", "German", 1},
        {"en_GB", "English", -1},
        {"C", "English", -1},
        {"fr_FR", "English", -2},
    };
    for (const TCase& Case : Cases) {
        const QString System = LanguageNameOf(QLocale(QString::fromLatin1(Case.Locale)));
        EXPECT_EQ(Dict.ChooseLanguage(Dict.DefaultLanguage(System)), Case.Chosen) << Case.Locale;
        // Takes no argument: it reports what the DefaultLanguage call just above found, so the
        // order of the two lines matters.
        EXPECT_EQ(Dict.DefaultLanguageIndex(), Case.DefaultIndex) << Case.Locale;
    }
}

TEST_F(DictionaryTest, AStoredNameIsMatchedWithoutCaseAndUnknownOnesGiveEnglish)
{
    EXPECT_EQ(Dict.ChooseLanguage("gERMAN"), "German");
    EXPECT_EQ(Dict.LanguageIndex(), 1);
    EXPECT_EQ(Dict.ChooseLanguage("Klingon"), "English");
    EXPECT_EQ(Dict.LanguageIndex(), -1);
    // Names are looked up in the list, not used as paths, so this one fails although it would lead
    // to an existing file.
    EXPECT_EQ(Dict.ChooseLanguage("../Languages/Czech"), "English");
}

TEST(DictionaryWithoutLanguages, ListsNoneAndTranslatesNothing)
{
    TTestFolder Empty;
    TFolderAt At(WorkFolder, Empty.Path());
    TDictionary Dict;
    EXPECT_TRUE(Dict.AvailableLanguages().isEmpty());
    EXPECT_EQ(Dict.LanguageIndex(), -1);
    EXPECT_EQ(Dict.Translate("&Open"), "&Open");
}

class TranslateFileTest : public DictionaryTest {
protected:
    // Translated files start with the three-byte UTF-8 mark; it is checked and cut off so that
    // tests compare plain text. A file that was not written reads as empty and fails the check.
    QString Read(const QString& Name) const
    {
        const QByteArray Bytes = Languages.Folder.Read(Name);
        EXPECT_TRUE(Bytes.startsWith("\xEF\xBB\xBF")) << Name.toStdString();
        return QString::fromUtf8(Bytes.mid(3));
    }
};

TEST_F(TranslateFileTest, WritesToTheTranslatedName)
{
    Languages.Folder.Write("ReadMe.txt", "&Open file");
    Czech().TranslateFile(Languages.Folder.File("ReadMe.txt"));
    EXPECT_EQ(Read("ČtiMě.txt"), "Otevřít soubor");
    EXPECT_EQ(Languages.Folder.Read("ReadMe.txt"), "&Open file");
}

TEST_F(TranslateFileTest, NeverOverwritesTheSourceNorLeavesTheWorkFolder)
{
    Languages.Folder.Write("Help.txt", "Cancel");
    // When translating the name gives no usable new one, "En" is added before the extension.
    Czech().TranslateFile("Help.txt"); // a bare name lies in the work folder
    EXPECT_EQ(Read("HelpEn.txt"), "Zrušit");
    EXPECT_EQ(Languages.Folder.Read("Help.txt"), "Cancel");

    // The German name would climb out of the folder; the plain name is used.
    Languages.Folder.Write("ReadMe.txt", "Cancel");
    Dict.ChooseLanguage("German");
    Dict.TranslateFile(Languages.Folder.File("ReadMe.txt"));
    EXPECT_EQ(Read("ReadMeEn.txt"), "Abbrechen");
    EXPECT_EQ(Languages.Folder.Read("ReadMe.txt"), "Cancel");
}

TEST_F(TranslateFileTest, EnglishWritesNothing)
{
    Languages.Folder.Write("Help.txt", "Cancel");
    Dict.ChooseLanguage("English");
    Dict.TranslateFile(Languages.Folder.File("Help.txt"));
    EXPECT_TRUE(Languages.Folder.Read("HelpEn.txt").isEmpty());
}

TEST(TranslateTextWithoutDictionary, GivesTheEnglishText)
{
    // TranslateText works through this global pointer, so a test that sets it has to put it back
    // to null.
    ASSERT_EQ(Dictionary, nullptr);
    EXPECT_EQ(TranslateText("&Open"), "&Open");
}

} // namespace
