#include "controls/uDButton.h"
#include "core/uMain.h"
#include "core/uWords.h"
#include "lang/uCSVFile.h"
#include "lang/uDictionary.h"

#include "LangTestSupport.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Cleaned, since the data folder of the tests need not exist.
const QString AssetsFolder = QDir::cleanPath(QStringLiteral(TARVIN_TEST_DATA_DIR "/../../assets")) + u'/';

// The first letter as it comes out at the start of a line.
QString AtLineStart(const TDictEntry& Entry)
{
    QString Expected = Entry.Other;
    const QChar First = Entry.En[0];
    if (Expected[0] != First && !(First >= u'a' && First <= u'z'))
        Expected[0] = Expected[0].toUpper();
    return Expected;
}

class ShippedDictionaryTest : public testing::TestWithParam<const char*> {
protected:
    std::vector<TDictEntry> Entries() const
    {
        TCSVFile File(2);
        EXPECT_TRUE(File.Open(AssetsFolder + QStringLiteral("Languages/") + GetParam() + QStringLiteral(".csv")));
        std::vector<TDictEntry> Result;
        while (!File.Eof()) {
            const QStringList Fields = File.ReadLine();
            if (!Fields[0].isEmpty() || !Fields[1].isEmpty())
                Result.push_back({Fields[0], Fields[1]});
        }
        return Result;
    }

    TWorkFolderAt At{AssetsFolder};
    TDictionary Dict;
};

TEST_P(ShippedDictionaryTest, TranslatesEveryEntryToItsOwnTranslation)
{
    const std::vector<TDictEntry> All = Entries();
    ASSERT_GT(All.size(), 100u);
    ASSERT_EQ(Dict.ChooseLanguage(GetParam()), GetParam());
    for (const TDictEntry& Entry : All) {
        EXPECT_FALSE(Entry.En.isEmpty());
        EXPECT_FALSE(Entry.En.contains(u'&')) << Entry.En.toStdString(); // marks are gone before matching
        EXPECT_FALSE(Entry.Other.trimmed().isEmpty()) << Entry.En.toStdString();
        // No other entry, longer or shorter, spoils a text the dictionary knows.
        EXPECT_EQ(Dict.Translate(Entry.En), AtLineStart(Entry)) << Entry.En.toStdString();
    }
    EXPECT_EQ(Dict.EntryCount(), int32_t(All.size()));
}

TEST_P(ShippedDictionaryTest, CoversTheInterfaceTexts)
{
    Dict.ChooseLanguage(GetParam());
    const char* const Texts[] = {"Question", " Answer", "File", "Options", "Help", "&Generate", "Language",
                                 "Default", "&Yes", "Yes to &All", "&Retry", "&Ignore", "&Abort", "&Delete",
                                 "Delete All", "&No", "N&o to All", "Cancel", "Confirmation", "Debug",
                                 "Warning", "Error", "Fatal Error", "None", "Message", "&Close Program",
                                 "&Use Answer for All", "Never Show", "Terminate", "Time to Close:", "Created:",
                                 "No message found.", "Displays this help dialog", "Exits program",
                                 "Minimizes application", "Illegal %1 command line parameter.",
                                 "Unsupported charset in file %1", "Undeclared identifier '%1'",
                                 "Invalid date %1."};
    for (const char* Text : Texts) {
        const QString English = QString::fromUtf8(Text);
        EXPECT_NE(Dict.Translate(English), QString(English).remove(u'&')) << Text;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedDictionaryTest, testing::Values("Czech", "German"));

// The program's main window with the shipped dictionaries as the program's own.
class MainWindowLanguageTest : public testing::Test {
protected:
    MainWindowLanguageTest()
    {
        Dictionary = &Dict;
        Dict.ChooseLanguage("Czech");
        Window = std::make_unique<TfMain>();
        Dict.TranslateForm(Window.get());
        FreePhraseLists();
        PhraseLists[0].Append(u"Why");
        PhraseLists[1].Append(u"Because");
    }
    ~MainWindowLanguageTest() override
    {
        FreePhraseLists();
        Window.reset();
        Dictionary = nullptr;
    }
    QStringList MenuTitles() const
    {
        return {Window->File1->title(), Window->Options1->title(), Window->Help1->title()};
    }
    void Generate() const { QTest::mouseClick(Window->ButtonGenerate, Qt::LeftButton); }
    QAction* LanguageItem(int Index) const { return Dict.LanguageMenuItem()->actions().value(Index); }

    TWorkFolderAt At{AssetsFolder};
    TDictionary Dict;
    std::unique_ptr<TfMain> Window;
};

TEST_F(MainWindowLanguageTest, SpeaksCzechAndKeepsItsOwnCaption)
{
    EXPECT_EQ(Window->windowTitle(), "Question -> Answer");
    EXPECT_EQ(MenuTitles(), QStringList({"Soubor", "Možnosti", "Nápověda"}));
    EXPECT_EQ(Window->ButtonGenerate->text(), "Generovat");
    ASSERT_NE(Dict.LanguageMenuItem(), nullptr);
    EXPECT_EQ(Window->Options1->actions().value(0), Dict.LanguageMenuItem()->menuAction());
    EXPECT_EQ(Dict.LanguageMenuItem()->title(), "Jazyk");
    EXPECT_TRUE(LanguageItem(1)->isChecked());

    Generate();
    EXPECT_EQ(Window->windowTitle(), "Otázka 1/1 -> Odpověď 1/1");
}

TEST_F(MainWindowLanguageTest, ChoosingALanguageRetranslatesAtOnce)
{
    ASSERT_EQ(LanguageItem(2)->text(), "German");
    LanguageItem(2)->trigger();
    EXPECT_EQ(MenuTitles(), QStringList({"Datei", "Optionen", "Hilfe"}));
    EXPECT_EQ(Window->ButtonGenerate->text(), "Erzeugen");
    EXPECT_EQ(Dict.LanguageMenuItem()->title(), "Sprache");
    Generate();
    EXPECT_EQ(Window->windowTitle(), "Frage 1/1 -> Antwort 1/1");

    LanguageItem(0)->trigger();
    EXPECT_EQ(MenuTitles(), QStringList({"File", "Options", "Help"}));
    EXPECT_EQ(Window->ButtonGenerate->text(), "&Generate");
    Generate();
    EXPECT_EQ(Window->windowTitle(), "Question 1/1 -> Answer 1/1");
}

} // namespace
