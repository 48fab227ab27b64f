// The dictionary applied to windows, their components and the language menu.

#include "controls/uTranslateControls.h"
#include "controls/uDForm.h"
#include "lang/uDictionary.h"

#include "support/LangTestSupport.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
using TranslateControls = TDictionaryFixture;

QStringList Captions(const QMenu* Menu)
{
    QStringList Result;
    for (const QAction* Item : Menu->actions())
        Result += Item->text();
    return Result;
}

// Gives the position of the first checked item, or -1 when none is checked. The items share an
// exclusive group, so at most one can be checked and the first found is the choice.
int CheckedItem(const QMenu* Menu)
{
    const QList<QAction*> Items = Menu->actions();
    for (int i = 0; i < Items.size(); ++i)
        if (Items[i]->isChecked())
            return i;
    return -1;
}

TEST_F(TranslateControls, LanguageMenuListsEnglishFirstAndMarksTheDefault)
{
    Dict.ChooseLanguage(Dict.DefaultLanguage("Czech"));
    QMenu Options;
    CreateLanguageMenu(Dict, &Options);
    QMenu* Menu = LanguageMenuItem(Dict);
    // Stops the test here on null, because the lines below dereference Menu.
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Options.actions().value(0), Menu->menuAction());
    EXPECT_EQ(Menu->title(), "Jazyk");
    // The mark belongs to the default language, not to the chosen one: Czech keeps it below while
    // German and then English is chosen, and just the word in the brackets is translated.
    EXPECT_EQ(Captions(Menu), QStringList({"English", "Czech (Výchozí)", "German"}));
    EXPECT_EQ(CheckedItem(Menu), 1);
    for (const QAction* Item : Menu->actions())
        EXPECT_TRUE(Item->isCheckable() && Item->actionGroup() && Item->actionGroup()->isExclusive());

    // Choosing retranslates the menu, from English again.
    Menu->actions()[2]->trigger();
    // English has no index of its own and counts as -1, so a menu position is the language index
    // plus one: German is item 2 with index 1, English item 0 with index -1.
    EXPECT_EQ(Dict.LanguageIndex(), 1);
    EXPECT_EQ(CheckedItem(Menu), 2);
    EXPECT_EQ(Menu->title(), "Sprache");
    EXPECT_EQ(Captions(Menu), QStringList({"English", "Czech (Standard)", "German"}));

    Menu->actions()[0]->trigger();
    EXPECT_EQ(Dict.LanguageIndex(), -1);
    EXPECT_EQ(Menu->title(), "Language");
    EXPECT_EQ(Captions(Menu), QStringList({"English", "Czech (Default)", "German"}));

    // A choice read later checks its item too.
    Dict.ChooseLanguage("German");
    EXPECT_EQ(CheckedItem(Menu), 2);
}

TEST(LanguageMenuWithoutLanguages, IsNotMade)
{
    TTestFolder Empty;
    // The empty folder takes the place of WorkFolder before the dictionary is made, so there is no
    // language for it to find.
    TFolderAt At(WorkFolder, Empty.Path());
    TDictionary Dict;
    QMenu Options;
    CreateLanguageMenu(Dict, &Options);
    EXPECT_EQ(LanguageMenuItem(Dict), nullptr);
    EXPECT_TRUE(Options.actions().isEmpty());
}

// A window with one component of each kind that carries a text.
class TTestForm : public TDForm {
public:
    // The object name is left to the test because it matters to the translation: a window called
    // fMain keeps its caption.
    explicit TTestForm(const char* Name)
    {
        setObjectName(QLatin1String(Name));
        SetCaption("Options");
        Menu = new QMenuBar(this);
        QMenu* Sub = Menu->addMenu("&Open");
        Sub->addAction("Open file");
        Sub->addSeparator();
        Label = new QLabel("&Name:", this);
        Label->setToolTip("Open file");
        auto* Group = new QGroupBox("Options", this);
        // The button and the check box sit inside the group box, one level below the window, so
        // translating the window's direct children would not reach them.
        Button = new QPushButton("Cancel", Group);
        Check = new QCheckBox("Open", Group);
        Edit = new QLineEdit(this);
        Edit->setPlaceholderText("Name");
        // This word is in the dictionary, yet it must stay as it is: the content of a line edit
        // belongs to the user, unlike its placeholder.
        Edit->setText("Open");
        Combo = new QComboBox(this);
        // "Other" has no translation and stays. The second item is selected so that a translation
        // that refills the list and loses the selection shows up as an index other than 1.
        Combo->addItems({"Open", "Cancel", "Other"});
        Combo->setCurrentIndex(1);
        // The local variable hides the member of the same name, so without this copy Texts would
        // read an unset pointer.
        this->Group = Group;
    }
    // Without the accelerator marks, which the window chooses anew for each
    // language.
    QStringList Texts() const
    {
        // The expected lists in the tests follow this order entry by entry. The selected index
        // goes in as text, so that one comparison covers it too.
        QStringList Result{Caption(),          windowTitle(),          Menu->actions()[0]->text(),
                Menu->actions()[0]->menu()->actions()[0]->text(), Label->text(), Label->toolTip(),
                Group->title(),     Button->text(),         Check->text(),
                Edit->placeholderText(), Edit->text(),      Combo->itemText(0),
                Combo->itemText(1), Combo->itemText(2),     QString::number(Combo->currentIndex())};
        for (QString& Text : Result)
            Text = RemoveAccelerators(Text);
        return Result;
    }
    // Qt's parent links own these controls, so the window deletes them with itself.
    QMenuBar* Menu;
    QLabel* Label;
    QGroupBox* Group;
    QPushButton* Button;
    QCheckBox* Check;
    QLineEdit* Edit;
    QComboBox* Combo;
};

TEST_F(TranslateControls, TranslatesEveryTextOfAWindowAndFollowsTheLanguage)
{
    TTestForm Form("fTest");
    const QStringList English = Form.Texts();
    // One call is enough for the whole test: from here on ChooseLanguage alone changes the texts
    // of the window.
    TranslateForm(Dict, &Form);
    EXPECT_EQ(Form.Texts(), English); // nothing chosen yet

    Dict.ChooseLanguage("Czech");
    EXPECT_EQ(Form.Texts(), QStringList({"Možnosti", "Možnosti", "Otevřít", "Otevřít soubor", "Jméno:",
                                         "Otevřít soubor", "Možnosti", "Zrušit", "Otevřít", "Jméno", "Open",
                                         "Otevřít", "Zrušit", "Other", "1"}));

    Dict.ChooseLanguage("German");
    // German knows "Open" but not "file", so "Open file" becomes "Öffnen file"; a word without a
    // translation stays in place.
    EXPECT_EQ(Form.Texts(), QStringList({"Optionen", "Optionen", "Öffnen", "Öffnen file", "Name:",
                                         "Öffnen file", "Optionen", "Abbrechen", "Öffnen", "Name", "Open",
                                         "Öffnen", "Abbrechen", "Other", "1"}));

    // A text the program sets anew is its new English.
    Form.Button->setText("Options");
    Dict.ChooseLanguage("Czech");
    EXPECT_EQ(RemoveAccelerators(Form.Button->text()), "Možnosti");
    // One that only gained an accelerator (a drawn button's) is still the
    // translation.
    Form.Button->setText("&Možnosti");
    Dict.ChooseLanguage("German");
    EXPECT_EQ(RemoveAccelerators(Form.Button->text()), "Optionen");

    // The button's English is "Options" since the change above. It gets its first text back, or
    // the comparison with the texts taken at the start would fail.
    Form.Button->setText("Cancel");
    Dict.ChooseLanguage("English");
    EXPECT_EQ(Form.Texts(), English);
}

TEST_F(TranslateControls, TheMainWindowKeepsItsCaption)
{
    // The same window named fTest has its caption translated above. Here the caption and the title
    // stay English while the button inside still changes.
    TTestForm Form("fMain");
    TranslateForm(Czech(), &Form);
    EXPECT_EQ(Form.Caption(), "Options");
    EXPECT_EQ(Form.windowTitle(), "Options");
    EXPECT_EQ(Form.Button->text(), "Zrušit");
}

TEST_F(TranslateControls, TranslatesAComponentAlone)
{
    QLabel Label("Cancel");
    TranslateComponent(Czech(), &Label);
    EXPECT_EQ(Label.text(), "Zrušit");
}

TEST_F(TranslateControls, LeavesTheTextsTypedIntoAnEditableComboBox)
{
    QComboBox Combo;
    // This is what makes the difference: the same two items in the fixed list of TTestForm become
    // "Otevřít" and "Zrušit".
    Combo.setEditable(true);
    Combo.addItems({"Open", "Cancel"});
    TranslateComponent(Czech(), &Combo);
    EXPECT_EQ(Combo.itemText(0), "Open");
    EXPECT_EQ(Combo.itemText(1), "Cancel");
}
} // namespace
