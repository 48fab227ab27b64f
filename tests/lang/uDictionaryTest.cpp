/*
 * Checks how a dictionary lists its languages, picks one and translates texts, menus, windows and
 * files. Small Czech and German dictionaries are written to a temporary work folder before the
 * TDictionary under test is made, because it finds its languages there. A test then chooses a
 * language and compares the results; windows and menus handed over earlier are expected to follow
 * each later choice by themselves. Translation starts from the English text each time, so the
 * tests switch between languages to show that no translation is built on another.
 */
#include "controls/uDForm.h"
#include "lang/uDictionary.h"

#include "LangTestSupport.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each group of lines serves a case below: "open" is in small letters to test capitals, "Open
// file" competes with "open" and "file", and the "#Save" and "Untranslated" lines must give no
// entry.
const QByteArray CzechCsv = "# Test dictionary\n"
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
// Separated by tabs instead of semicolons. There is no entry for "file", so "Open file" becomes
// "Öffnen file", and the translation of "ReadMe" deliberately points out of the folder.
const QByteArray GermanCsv = "Open\tÖffnen\n"
                             "Cancel\tAbbrechen\n"
                             "Options\tOptionen\n"
                             "Name\tName\n"
                             "Language\tSprache\n"
                             "Default\tStandard\n"
                             "ReadMe\t../ReadMe\n";

// Czech and German, written before the dictionary that lists them is made.
struct TTestLanguages : TLanguagesFolder {
    // The base class has already redirected WorkFolder and made the Languages folder. German is
    // written before Czech so that a sorted list cannot come from the order of writing, and
    // Notes.txt must not be listed.
    TTestLanguages()
    {
        AddLanguage("German", GermanCsv);
        AddLanguage("Czech", CzechCsv);
        Folder.Write("Languages/Notes.txt", "not a language");
    }
};

class DictionaryTest : public testing::Test {
protected:
    TDictionary& Czech()
    {
        Dict.ChooseLanguage("Czech");
        return Dict;
    }

    // Languages has to stay declared before Dict: members are built in this order and destroyed in
    // reverse, so the folder and its files are there for the whole life of the dictionary.
    TTestLanguages Languages;
    TDictionary Dict;
};

TEST_F(DictionaryTest, ListsTheLanguagesSorted)
{
    EXPECT_EQ(Dict.AvailableLanguages(), QStringList({"Czech", "German"}));
    // -1 stands for English, which has no file. The two files take the indices 0 and 1, so 2 is
    // the first one out of range.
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
    // By character codes "Polish" would come first, since "P" (80) is below "c" (99).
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
    // In "&Open file..." the accelerator mark is dropped and the longer entry "Open file" wins
    // over "open" and "file". A word ends at a digit or bracket but not at a letter, so "file1" is
    // translated and "profile" is not. A doubled "&&" comes out as a single "&".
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
    // Thirteen lines, less two remarks and the one with an empty translation, leave ten entries.
    EXPECT_EQ(D.EntryCount(), 10);
}

TEST_F(DictionaryTest, EnglishLeavesTextsAsTheyAre)
{
    Dict.ChooseLanguage("English");
    // English returns the text untouched, accelerator marks included, unlike a chosen language,
    // which removes them even from texts without an entry.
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
    Czech();
    // The file is removed after the language was chosen, and the error still shows up: the
    // dictionary is read at the first translation, not at the choice.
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
    // An index from 0 up is a listed language, -1 is English, and -2 means that the system
    // language has no dictionary, as with French; English is then chosen too. "de_AT" shows that
    // the country plays no part.
    const TCase Cases[] = {
        {"cs_CZ", "Czech", 0},
        {"de_AT", "German", 1},
        {"en_GB", "English", -1},
        {"C", "English", -1},
        {"fr_FR", "English", -2},
    };
    for (const TCase& Case : Cases) {
        const QString System = LanguageNameOf(QLocale(QString::fromLatin1(Case.Locale)));
        // DefaultLanguage has to run before DefaultLanguageIndex is read, since the index reflects
        // its last call.
        EXPECT_EQ(Dict.ChooseLanguage(Dict.DefaultLanguage(System)), Case.Chosen) << Case.Locale;
        EXPECT_EQ(Dict.DefaultLanguageIndex(), Case.DefaultIndex) << Case.Locale;
    }
}

TEST_F(DictionaryTest, AStoredNameIsMatchedWithoutCaseAndUnknownOnesGiveEnglish)
{
    EXPECT_EQ(Dict.ChooseLanguage("gERMAN"), "German");
    EXPECT_EQ(Dict.LanguageIndex(), 1);
    EXPECT_EQ(Dict.ChooseLanguage("Klingon"), "English");
    EXPECT_EQ(Dict.LanguageIndex(), -1);
    // Joined to the languages folder, this would lead to the real Czech.csv; a stored name has to
    // match a listed language and is not used as a path.
    EXPECT_EQ(Dict.ChooseLanguage("../Languages/Czech"), "English");
}

QStringList Captions(const QMenu* Menu)
{
    QStringList Result;
    for (const QAction* Item : Menu->actions())
        Result += Item->text();
    return Result;
}

// Gives the position of the first checked item, or -1 if there is none.
int CheckedItem(const QMenu* Menu)
{
    const QList<QAction*> Items = Menu->actions();
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i]->isChecked())
            return i;
    return -1;
}

TEST_F(DictionaryTest, LanguageMenuListsEnglishFirstAndMarksTheDefault)
{
    // The default is set before the menu is made, so that the Czech item can carry the "(Výchozí)"
    // mark.
    Dict.ChooseLanguage(Dict.DefaultLanguage("Czech"));
    QMenu Options;
    Dict.CreateLanguageMenu(&Options);
    QMenu* Menu = Dict.LanguageMenuItem();
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Options.actions().value(0), Menu->menuAction());
    EXPECT_EQ(Menu->title(), "Jazyk");
    EXPECT_EQ(Captions(Menu), QStringList({"English", "Czech (Výchozí)", "German"}));
    // English takes position 0, so an item's position is the language index plus one: Czech has
    // index 0 and stands at 1.
    EXPECT_EQ(CheckedItem(Menu), 1);
    for (const QAction* Item : Menu->actions())
        EXPECT_TRUE(Item->isCheckable() && Item->actionGroup() && Item->actionGroup()->isExclusive());

    // Choosing retranslates the menu, from English again.
    Menu->actions()[2]->trigger();
    EXPECT_EQ(Dict.LanguageIndex(), 1);
    EXPECT_EQ(CheckedItem(Menu), 2);
    EXPECT_EQ(Menu->title(), "Sprache");
    // The mark reads "Standard", which is found from "Default" but not from "Výchozí", for which
    // the German file has no entry.
    EXPECT_EQ(Captions(Menu), QStringList({"English", "Czech (Standard)", "German"}));

    Menu->actions()[0]->trigger();
    EXPECT_EQ(Dict.LanguageIndex(), -1);
    EXPECT_EQ(Menu->title(), "Language");
    EXPECT_EQ(Captions(Menu), QStringList({"English", "Czech (Default)", "German"}));

    // A choice read later checks its item too.
    Dict.ChooseLanguage("German");
    EXPECT_EQ(CheckedItem(Menu), 2);
}

TEST(DictionaryWithoutLanguages, HasNoMenuAndTranslatesNothing)
{
    TTestFolder Empty;
    // The redirect has to be in place before the dictionary is made, and it lasts until after the
    // dictionary is destroyed.
    TFolderAt At(WorkFolder, Empty.Path());
    TDictionary Dict;
    EXPECT_TRUE(Dict.AvailableLanguages().isEmpty());
    EXPECT_EQ(Dict.LanguageIndex(), -1);
    QMenu Options;
    Dict.CreateLanguageMenu(&Options);
    EXPECT_EQ(Dict.LanguageMenuItem(), nullptr);
    EXPECT_TRUE(Options.actions().isEmpty());
    // With no languages the text is handled as under English, so the accelerator mark stays.
    EXPECT_EQ(Dict.Translate("&Open"), "&Open");
}

// A window with one component of each kind that carries a text.
class TTestForm : public TDForm {
public:
    explicit TTestForm(const char* Name)
    {
        // The object name matters to the translation: a form called "fMain" keeps its caption.
        setObjectName(QLatin1String(Name));
        SetCaption("Options");
        Menu = new QMenuBar(this);
        QMenu* Sub = Menu->addMenu("&Open");
        Sub->addAction("Open file");
        Sub->addSeparator();
        Label = new QLabel("&Name:", this);
        Label->setToolTip("Open file");
        auto* Group = new QGroupBox("Options", this);
        Button = new QPushButton("Cancel", Group);
        Check = new QCheckBox("Open", Group);
        Edit = new QLineEdit(this);
        // The placeholder belongs to the program and is translated; the text set next stands for
        // the user's input and must stay.
        Edit->setPlaceholderText("Name");
        Edit->setText("Open");
        Combo = new QComboBox(this);
        Combo->addItems({"Open", "Cancel", "Other"});
        // Selects an item other than the first, so that a selection lost while the items are
        // translated would show.
        Combo->setCurrentIndex(1);
        // The local Group hides the member of the same name, hence this.
        this->Group = Group;
    }
    QStringList Texts() const
    {
        // The expected lists below match this order position by position. The last value is the
        // combo box's selected index, and the "Open" after the placeholder is the edit's own text.
        return {Caption(),          windowTitle(),          Menu->actions()[0]->text(),
                Menu->actions()[0]->menu()->actions()[0]->text(), Label->text(), Label->toolTip(),
                Group->title(),     Button->text(),         Check->text(),
                Edit->placeholderText(), Edit->text(),      Combo->itemText(0),
                Combo->itemText(1), Combo->itemText(2),     QString::number(Combo->currentIndex())};
    }
    // The form owns these widgets through Qt's parent chain, Button and Check by way of Group, so
    // they must not be deleted here.
    QMenuBar* Menu;
    QLabel* Label;
    QGroupBox* Group;
    QPushButton* Button;
    QCheckBox* Check;
    QLineEdit* Edit;
    QComboBox* Combo;
};

TEST_F(DictionaryTest, TranslatesEveryTextOfAWindowAndFollowsTheLanguage)
{
    TTestForm Form("fTest");
    const QStringList English = Form.Texts();
    // Called once for the form; the later ChooseLanguage calls are enough to translate it again.
    Dict.TranslateForm(&Form);
    EXPECT_EQ(Form.Texts(), English); // nothing chosen yet

    Dict.ChooseLanguage("Czech");
    EXPECT_EQ(Form.Texts(), QStringList({"Možnosti", "Možnosti", "Otevřít", "Otevřít soubor", "Jméno:",
                                         "Otevřít soubor", "Možnosti", "Zrušit", "Otevřít", "Jméno", "Open",
                                         "Otevřít", "Zrušit", "Other", "1"}));

    Dict.ChooseLanguage("German");
    // These come from the kept English texts: the German file has no entry for "Možnosti", so
    // translating the Czech text would have left it as it was.
    EXPECT_EQ(Form.Texts(), QStringList({"Optionen", "Optionen", "Öffnen", "Öffnen file", "Name:",
                                         "Öffnen file", "Optionen", "Abbrechen", "Öffnen", "Name", "Open",
                                         "Öffnen", "Abbrechen", "Other", "1"}));

    // A text the program sets anew is its new English.
    Form.Button->setText("Options");
    // "Options" differs from the last translation, "Abbrechen", so it replaces "Cancel" as the
    // button's English text.
    Dict.ChooseLanguage("Czech");
    EXPECT_EQ(Form.Button->text(), "Možnosti");
    // One that only gained an accelerator (a drawn button's) is still the
    // translation.
    Form.Button->setText("&Možnosti");
    Dict.ChooseLanguage("German");
    // Without its mark the text equals the last translation, so "Options" is still the source.
    // Taken as new English, "Možnosti" would find no German entry.
    EXPECT_EQ(Form.Button->text(), "Optionen");

    // Puts the original English back, as the full comparison with the first list would otherwise
    // fail at the button.
    Form.Button->setText("Cancel");
    Dict.ChooseLanguage("English");
    EXPECT_EQ(Form.Texts(), English);
}

TEST_F(DictionaryTest, TheMainWindowKeepsItsCaption)
{
    TTestForm Form("fMain");
    Czech().TranslateForm(&Form);
    // "Options" has a Czech entry, so an unchanged caption means that it was skipped, while the
    // button shows that the components were not.
    EXPECT_EQ(Form.Caption(), "Options");
    EXPECT_EQ(Form.windowTitle(), "Options");
    EXPECT_EQ(Form.Button->text(), "Zrušit");
}

TEST_F(DictionaryTest, TranslatesAComponentAlone)
{
    QLabel Label("Cancel");
    Czech().TranslateComponent(&Label);
    EXPECT_EQ(Label.text(), "Zrušit");
}

TEST_F(DictionaryTest, LeavesTheTextsTypedIntoAnEditableComboBox)
{
    QComboBox Combo;
    // The same items in a fixed combo box are translated, as the window test shows; being editable
    // is what makes the difference here.
    Combo.setEditable(true);
    Combo.addItems({"Open", "Cancel"});
    Czech().TranslateComponent(&Combo);
    EXPECT_EQ(Combo.itemText(0), "Open");
    EXPECT_EQ(Combo.itemText(1), "Cancel");
}

class TranslateFileTest : public DictionaryTest {
protected:
    QString Read(const QString& Name) const
    {
        const QByteArray Bytes = Languages.Folder.Read(Name);
        // The translated file must start with the UTF-8 byte order mark, whose three bytes are
        // then cut off. An empty result fails here too.
        EXPECT_TRUE(Bytes.startsWith("\xEF\xBB\xBF")) << Name.toStdString();
        return QString::fromUtf8(Bytes.mid(3));
    }
};

TEST_F(TranslateFileTest, WritesToTheTranslatedName)
{
    Languages.Folder.Write("ReadMe.txt", "&Open file");
    Czech().TranslateFile(Languages.Folder.File("ReadMe.txt"));
    // The file name is looked up like any text: "ReadMe" has the entry "ČtiMě", and the extension
    // is kept.
    EXPECT_EQ(Read("ČtiMě.txt"), "Otevřít soubor");
    EXPECT_EQ(Languages.Folder.Read("ReadMe.txt"), "&Open file");
}

TEST_F(TranslateFileTest, NeverOverwritesTheSourceNorLeavesTheWorkFolder)
{
    Languages.Folder.Write("Help.txt", "Cancel");
    Czech().TranslateFile("Help.txt"); // a bare name lies in the work folder
    // "Help" has no entry, so the target would be the source itself; "En" is added to the name to
    // keep them apart.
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
    // An empty read stands for a file that was not written.
    EXPECT_TRUE(Languages.Folder.Read("HelpEn.txt").isEmpty());
}

TEST(TranslateTextWithoutDictionary, GivesTheEnglishText)
{
    // The global has to be null for this test to reach the case without a dictionary, so anything
    // else ends it here.
    ASSERT_EQ(Dictionary, nullptr);
    EXPECT_EQ(TranslateText("&Open"), "&Open");
}

} // namespace
