// The options window, built from option tables and driven through its widgets.

#include "config/uDIniFile.h"
#include "config/ufOptions.h"
#include "controls/uColor.h"
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uGColor.h"

#include "support/InputWindowTestSupport.h"
#include "support/OutputFormatSettings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tall enough for the nine common options in one column: nine rows 32 pixels apart take 288 of the
// 1040 pixels.
const QRect NormalScreen(0, 0, 1920, 1040);

// The shape of the program's nine common options.
std::vector<TOption> NineOptions()
{
    std::vector<TOption> Options;
    // RunAfterStartUp is pushed while the vector holds three entries, so it gets the default 0;
    // the other check options get 1. The order matters, because the tests address rows by index: 0
    // to 5 are these checks, 6 the colour, 7 a check and 8 the number.
    for (const char* Name : {"StartMenuIcon", "DesktopIcon", "QuickLaunchIcon", "RunAfterStartUp",
                             "ShowSplashScreenWhenApplicationStarts", "WindowBackgroundTexture"})
        Options.push_back({QLatin1String(Name), vsCheck, Options.size() == 3 ? 0 : 1, 0, 1, {}});
    Options.push_back({QStringLiteral("WindowBackgroundColor"), vsColor, clBtnFace, INT32_MIN, INT32_MAX, {}});
    Options.push_back({QStringLiteral("AutomaticallyCheckForUpdate"), vsCheck, 1, 0, 1, {}});
    Options.push_back({QStringLiteral("CheckForUpdateDaysPeriod"), vsSpin, 14, 0, 365, {}});
    return Options;
}

// The table and the values belong to the fixture and the window works on them: a value changed
// here is seen at the next FormShow, and Apply or OK writes back here. Window is declared last and
// so is destroyed first, while the vectors and the number format still exist.
class OptionsWindow : public testing::Test {
protected:
    void Open(std::vector<TOption> Table, const QRect& WorkArea = NormalScreen)
    {
        Options = std::move(Table);
        // Values start out equal to their defaults, so that right after Open the Default buttons
        // are hidden and Apply is disabled.
        Params.assign(Options.size(), TParam());
        SetDefaults(Options, Params);
        Window = std::make_unique<TfOptions>();
        Window->Options = Options;
        Window->Params = Params;
        Window->OptionChanged = [this](int32_t Index) { Changed.push_back(Index); };
        // Build lays out the rows for the work area and FormShow then loads the values into them,
        // so the order is fixed. FormShow may be called again to reload changed values.
        Window->Build(WorkArea);
        Window->FormShow();
    }
    // Open does not call show, and isVisible is false for a child of a hidden window. isVisibleTo
    // tells whether the button would appear if the window were shown.
    bool DefaultShown(int i) const { return Window->Rows()[size_t(i)].Default->isVisibleTo(Window.get()); }
    // The cast is unchecked: it fits the colour, number, time and folder rows, and must not be
    // used on a check, combo or button row.
    TDEdit* Edit(int i) const { return static_cast<TDEdit*>(Window->Rows()[size_t(i)].Control); }
    QCheckBox* Check(int i) const { return static_cast<QCheckBox*>(Window->Rows()[size_t(i)].Control); }

    TScopedNumberFormat Format{PlainSettings()};
    std::vector<TOption> Options;
    std::vector<TParam> Params;
    // Indices reported through OptionChanged, in the order of the calls. Open does not clear it,
    // so the expected lists grow in the course of a test.
    std::vector<int32_t> Changed;
    std::unique_ptr<TfOptions> Window;
};

TEST_F(OptionsWindow, NineOptionsFitOneColumnOfRows)
{
    Open(NineOptions());
    EXPECT_EQ(Window->ColumnCount(), 1);
    EXPECT_EQ(Window->RowsPerColumn(), 9);
    const auto& Rows = Window->Rows();
    for (int i = 0; i < 9; ++i) {
        const int RowTop = Rows[0].Default->y() + 32 * i;
        EXPECT_EQ(Rows[size_t(i)].Default->y(), RowTop) << i;
        EXPECT_EQ(Rows[size_t(i)].Default->size(), QSize(20, 20));
        EXPECT_EQ(Rows[size_t(i)].Label->x(), 8);
        EXPECT_LE(Rows[size_t(i)].Default->geometry().right(), Window->width());
    }
    // The colour and the number have an editor; their control ends where it starts.
    EXPECT_EQ(Rows[6].Editor->x(), Rows[6].Control->geometry().right() + 1);
    // 318 pixels a column, or what the longest label with its control needs;
    // the control ends 44 pixels before the column's end (64 with "...").
    const int Column = Window->ColumnWidth();
    EXPECT_GE(Column, 318);
    // With a column of 318 the editor starts at 8 + 318 - 64 = 262. The row without an editor has
    // its control end at 282 and its Default button start 8 pixels further, at 290.
    EXPECT_EQ(Rows[6].Editor->x(), 8 + Column - 64);
    EXPECT_EQ(Rows[8].Default->x(), 8 + Column - 44 + 8);
    EXPECT_EQ(Rows[0].Editor, nullptr);
    EXPECT_EQ(Rows[0].Label->text(), "Start Menu Icon");
    EXPECT_EQ(Rows[8].Control->objectName(), "CheckForUpdateDaysPeriod");
    EXPECT_EQ(Rows[6].Control->toolTip(), "Default: clBtnFace");
    EXPECT_EQ(Rows[8].Label->toolTip(), "Default: 14 [0..365]");
    EXPECT_EQ(Edit(6)->text(), "clBtnFace");
    EXPECT_TRUE(Check(0)->isChecked());
    EXPECT_FALSE(Check(3)->isChecked());
    EXPECT_FALSE(Window->ButtonApply->isEnabled());
}

TEST_F(OptionsWindow, ManyOptionsOnALowScreenSpreadOverTheColumnsThatFit)
{
    // Rows of 32 pixels decide the count: 40 options in two columns need 20 rows, 640 pixels, too
    // many for 600, while three need 14 rows, 448. A height of 400 takes four columns of 10 rows,
    // 320 pixels. A width of 1000 has no room for four columns of 318, so the last case stays at
    // three although its 14 rows are higher than the work area.
    const struct {
        QRect WorkArea;
        int Columns;
    } Cases[] = {{QRect(0, 0, 1300, 600), 3}, {QRect(0, 0, 1300, 400), 4}, {QRect(0, 0, 1000, 400), 3}};
    for (const auto& Case : Cases) {
        std::vector<TOption> Table;
        for (int i = 0; i < 40; ++i)
            Table.push_back({QStringLiteral("Option%1").arg(i), vsSpin, 0, 0, 100, {}});
        Open(std::move(Table), Case.WorkArea);
        EXPECT_EQ(Window->ColumnCount(), Case.Columns) << Case.WorkArea.height() << " " << Case.WorkArea.width();
        EXPECT_EQ(Window->RowsPerColumn(), (40 + Case.Columns - 1) / Case.Columns);
        EXPECT_LE(Window->width(), Case.WorkArea.width());
        const auto& Last = Window->Rows().back();
        EXPECT_EQ(Last.Label->x(), 8 + (Case.Columns - 1) * 318);
        // Columns fill from top to bottom, so the row with index RowsPerColumn opens the second
        // column.
        EXPECT_EQ(Window->Rows()[size_t(Window->RowsPerColumn())].Label->x(), 8 + 318) << "the next column";
    }
}

TEST_F(OptionsWindow, EntryAboveTheMaximumIsGreyWithTheRangeMessage)
{
    Open(NineOptions());
    const QColor Normal = Edit(8)->palette().color(QPalette::Text);
    // Selecting the text first makes the typed keys replace the 14 instead of adding to it.
    Edit(8)->selectAll();
    QTest::keyClicks(Edit(8), QStringLiteral("500"));
    EXPECT_NE(Edit(8)->palette().color(QPalette::Text), Normal);
    EXPECT_TRUE(Edit(8)->toolTip().contains(QStringLiteral("365"))) << Edit(8)->toolTip().toStdString();
    EXPECT_FALSE(Edit(8)->toolTip().startsWith(QStringLiteral("Default:")));
    EXPECT_TRUE(Window->ButtonApply->isEnabled()) << "read as 365, unlike the current 14";

    Edit(8)->selectAll();
    // The entry is evaluated as a sum: 7+7 gives 14, the current value, so the marking goes and
    // there is nothing to apply.
    QTest::keyClicks(Edit(8), QStringLiteral("7+7"));
    EXPECT_EQ(Edit(8)->palette().color(QPalette::Text), Normal);
    EXPECT_EQ(Edit(8)->toolTip(), "Default: 14 [0..365]");
    EXPECT_FALSE(Window->ButtonApply->isEnabled()) << "the same number as now";

    Edit(6)->setText(QStringLiteral("pink"));
    EXPECT_EQ(Edit(6)->toolTip(), "'pink' is not a valid colour.");
    Edit(6)->setText(QStringLiteral("$000000FF"));
    EXPECT_EQ(Edit(6)->toolTip(), "Default: clBtnFace");
    EXPECT_TRUE(Window->ButtonApply->isEnabled());
}

TEST_F(OptionsWindow, DefaultButtonShowsOnlyAwayFromTheDefault)
{
    Open(NineOptions());
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(DefaultShown(i)) << i;
    // The option stands at 1, so the click moves it away from both the default and the current
    // value. The Default button sets the control back, and with control and value equal again
    // Apply is disabled.
    Check(1)->click();
    EXPECT_TRUE(DefaultShown(1));
    EXPECT_TRUE(Window->ButtonApply->isEnabled());
    Window->Rows()[1].Default->click();
    EXPECT_TRUE(Check(1)->isChecked());
    EXPECT_FALSE(DefaultShown(1));
    EXPECT_FALSE(Window->ButtonApply->isEnabled());
}

TEST_F(OptionsWindow, DefaultTemplateShowsDefaultsUntilApply)
{
    Open(NineOptions());
    Params[1].Num = 0;
    Params[8].Num = 30;
    Window->FormShow();
    EXPECT_EQ(Edit(8)->text(), "30");
    EXPECT_TRUE(DefaultShown(8));

    Window->ComboBoxTemplate->setCurrentIndex(1);
    // QComboBox does not emit activated for setCurrentIndex, so the handler is called directly.
    // Index 1 shows the defaults, index 0 the values still in force.
    Window->ComboBoxTemplateChange();
    EXPECT_EQ(Edit(8)->text(), "14");
    EXPECT_TRUE(Check(1)->isChecked());
    EXPECT_FALSE(DefaultShown(8));
    EXPECT_EQ(Params[8].Num, 30) << "nothing reaches the values before Apply";
    EXPECT_TRUE(Changed.empty());

    Window->ComboBoxTemplate->setCurrentIndex(0);
    Window->ComboBoxTemplateChange();
    EXPECT_EQ(Edit(8)->text(), "30") << "Previous";
    Window->ComboBoxTemplate->setCurrentIndex(1);
    Window->ComboBoxTemplateChange();

    Window->ButtonApply->click();
    EXPECT_EQ(Params[8].Num, 14);
    EXPECT_NE(Params[1].Num, 0);
    // Unchanged options are not reported, and the order is that of the table: 1 went from 0 to its
    // default and 8 from 30 to 14, while the other seven stood at their defaults already.
    EXPECT_EQ(Changed, (std::vector<int32_t>{1, 8}));
    EXPECT_FALSE(Window->ButtonApply->isEnabled());
}

TEST_F(OptionsWindow, ButtonOptionCallsBackAtOnceAndOtherKindsShowTheirValues)
{
    // The last field carries text: the entries of a combo, separated by tabs and counted from 0,
    // so that 1 is Medium, or the folder itself. The time is in milliseconds: 90'000 is 90
    // seconds, shown as 0:01:30.
    Open({{QStringLiteral("ResetCounters"), vsButton, 0, 0, 0, {}},
          {QStringLiteral("Size"), vsCombo, 1, 0, 2, QStringLiteral("Small\tMedium\tLarge")},
          {QStringLiteral("Delay"), vsTime, 90'000, 0, 3'600'000, {}},
          {QStringLiteral("Folder"), vsDirectory, 0, 0, 0, QStringLiteral("/no/such/folder")}});
    const auto& Rows = Window->Rows();
    EXPECT_EQ(Rows[0].Label, nullptr);
    EXPECT_EQ(Rows[0].Default, nullptr);
    static_cast<QPushButton*>(Rows[0].Control)->click();
    EXPECT_EQ(Changed, std::vector<int32_t>{0});
    EXPECT_EQ(static_cast<QPushButton*>(Rows[0].Control)->text(), "Reset Counters");

    EXPECT_EQ(static_cast<QComboBox*>(Rows[1].Control)->currentText(), "Medium");
    EXPECT_EQ(Rows[1].Control->toolTip(), "Default: Medium");
    EXPECT_EQ(Edit(2)->text(), "0:01:30");
    EXPECT_NE(Edit(3)->palette().color(QPalette::Text), QPalette().color(QPalette::Text))
        << "a missing folder is marked";
    static_cast<QComboBox*>(Rows[1].Control)->setCurrentIndex(2);
    Window->ButtonOk->click();
    EXPECT_EQ(Params[1].Num, 2);
    // The 0 is still there from the button's click; OK adds the combo's 1 and does not report the
    // button again.
    EXPECT_EQ(Changed, (std::vector<int32_t>{0, 1}));
}

TEST_F(OptionsWindow, ColourEditorIsTheColourWindow)
{
    Open(NineOptions());
    Edit(6)->setText(QStringLiteral("clRed"));
    // The action must be registered before the click, because the click returns after the colour
    // window has closed and the edit is checked right behind it.
    WhenShown([] {
        TfGColor& Colours = *GColorForm();
        EXPECT_EQ(Colours.windowTitle(), "Window Background Color");
        EXPECT_EQ(Colours.PanelPrevious->text(), "clRed") << "the colour typed so far";
        EXPECT_EQ(Colours.PanelDefaultColor->text(), "clBtnFace");
        QTest::mouseClick(Colours.PanelColor[31], Qt::LeftButton);
        Colours.ButtonOk->click();
    });
    Window->Rows()[6].Editor->click();
    EXPECT_EQ(Edit(6)->text(), "clWhite");

    // Cancel leaves the edit as it was.
    WhenShown([] { GColorForm()->ButtonCancel->click(); });
    Window->Rows()[6].Editor->click();
    EXPECT_EQ(Edit(6)->text(), "clWhite");
    FreeGColor();
}

TEST_F(OptionsWindow, OpenOptionsReportsChangesAndStoresItsPlace)
{
    TTestFolder Folder;
    TDIniFile Ini(Folder.File(QStringLiteral("Test.ini")));
    // MainIni is global and points to a local object here, so it has to be null again before the
    // test ends. The shown hook is cleared as well, or later windows would run it.
    MainIni = &Ini;
    Options = NineOptions();
    Params.assign(Options.size(), TParam());
    SetDefaults(Options, Params);

    SetOptionsShownHook([](TfOptions& Shown) {
        EXPECT_EQ(Shown.windowTitle(), "Global Options");
        static_cast<QCheckBox*>(Shown.Rows()[1].Control)->click();
        Shown.ButtonOk->click();
    });
    EXPECT_TRUE(OpenOptions(QStringLiteral("Global Options"), Options, Params,
                            [this](int32_t Index) { Changed.push_back(Index); }));
    EXPECT_EQ(Params[1].Num, 0);
    EXPECT_EQ(Changed, std::vector<int32_t>{1});
    EXPECT_TRUE(Ini.ValueExists(QStringLiteral("fOptions"), QStringLiteral("Left")));

    SetOptionsShownHook([](TfOptions& Shown) {
        static_cast<QCheckBox*>(Shown.Rows()[2].Control)->click();
        // Escape closes the window as Cancel does: the check switched just before is dropped, the
        // call returns false and Changed keeps its one entry from the first run.
        QTest::keyClick(&Shown, Qt::Key_Escape);
    });
    EXPECT_FALSE(OpenOptions(QStringLiteral("Global Options"), Options, Params,
                             [this](int32_t Index) { Changed.push_back(Index); }));
    EXPECT_NE(Params[2].Num, 0) << "Cancel changes nothing";
    EXPECT_EQ(Changed, std::vector<int32_t>{1});
    SetOptionsShownHook({});
    MainIni = nullptr;
}

} // namespace

namespace {
TEST(OptionsComponentName, KeepsLettersDigitsAndUnderscore)
{
    // Spaces, hyphens and letters outside plain Latin are dropped, so that ö and ß leave Gre. A
    // leading digit gets an N in front, and a name with nothing left becomes N alone.
    const std::pair<const char*, const char*> Cases[] = {
        {"Check For-Update", "CheckForUpdate"}, {"2nd_try", "N2nd_try"}, {"--", "N"}, {"Größe", "Gre"}};
    for (const auto& [Name, Expected] : Cases)
        EXPECT_EQ(ComponentName(QString::fromUtf8(Name)), Expected) << Name;
}
TEST_F(OptionsWindow, ClickingALabelFocusesItsControl)
{
    Open(NineOptions());
    Window->show();
    Window->activateWindow();
    // Keyboard focus needs an active window; without one the checks below would say nothing, so
    // the assertion ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    for (const int i : {4, 6, 8}) {
        QTest::mouseClick(Window->Rows()[size_t(i)].Label, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), Window->Rows()[size_t(i)].Control) << i;
    }
    QTest::mouseClick(Window->LabelTemplate, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), Window->ComboBoxTemplate);
}
} // namespace
