// The about window: the logo's lookup and size, the table's rows, the
// animation on the test clock, the clicks on the picture, the stored place
// and the way from the menu.

#include "config/uDIniFile.h"
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uDImage.h"
#include "controls/uDTimer.h"
#include "controls/uDView.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "shell/uAbout.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"
#include "shell/uStart.h"
#include "support/CaseNames.h"
#include "support/OutputFormatSettings.h"
#include "support/TestSupport.h"
#include "sysinfo/ufSysInfo.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ticks of the performance counter in one second. The animation's clock counts in this unit, so
// int64_t(0.5 * Second) stands for half a second.
constexpr int64_t Second = PerformanceFrequency;

// The format follows from the extension of FileName. A failed ASSERT_TRUE returns from this helper
// only; the test that called it goes on.
void WritePicture(const QString& FileName, QSize Size, QColor Color)
{
    QImage Picture(Size, QImage::Format_ARGB32);
    Picture.fill(Color);
    ASSERT_TRUE(Picture.save(FileName));
}

// Every table row as "name|value".
QStringList TableRows(TDView* Table)
{
    QStringList Rows;
    for (int Row = 0; Row < Table->RowCount(); ++Row)
        Rows += Table->CellText(0, Row) + u'|' + Table->CellText(1, Row);
    return Rows;
}

// A picture's own size and the size it is to have in a frame of 320 by 180.
struct TSizeCase {
    QSize Logo, Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSizeCase.
void PrintTo(const TSizeCase& Case, std::ostream* Out)
{
    *Out << Case.Logo.width() << "x" << Case.Logo.height() << " to " << Case.Expected.width() << "x"
         << Case.Expected.height();
}

class AboutLogoSizeTest : public testing::TestWithParam<TSizeCase> {};

// The limits are half the frame, 160 by 90, and the frame itself. One side under its half is
// enough to double both: 300 by 80 becomes 600 by 160, though that is wider than the frame. One
// side over the frame halves both, and the fraction is dropped, so 181 gives 90.
TEST_P(AboutLogoSizeTest, FitsTheDesignedPicture)
{
    EXPECT_EQ(AboutLogoSize(GetParam().Logo, QSize(320, 180)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AboutLogoSizeTest,
                         testing::Values(TSizeCase{{100, 50}, {200, 100}},  // narrower than half: doubled
                                         TSizeCase{{300, 80}, {600, 160}},  // only lower than half: doubled too
                                         TSizeCase{{400, 300}, {200, 150}}, // too large: halved
                                         TSizeCase{{320, 181}, {160, 90}},  // one pixel too high
                                         TSizeCase{{200, 150}, {200, 150}},
                                         TSizeCase{{320, 180}, {320, 180}}),
                         TPrintedCaseName());

// A graphics folder of the test's own.
class AboutLogoTest : public testing::Test {
protected:
    // Has to come before Graphics, whose initialiser asks it for its path. Members go in reverse
    // order, so the folder also outlasts Graphics.
    TTestFolder Folder;
    TFolderAt Graphics{GraphicsFolder, Folder.Path()};
};

// The files are added from the lowest rank to the highest, so each new one has to win over all
// that are already there. Their content is only "x": the lookup goes by name and does not mind
// that none of them is a picture.
TEST_F(AboutLogoTest, LogoComesFirstThenTheInternalNameInExtensionOrder)
{
    EXPECT_EQ(AboutLogoFile(), "");
    const QString Internal = GetProjectInfo(piInternalName);
    Folder.Write(Internal + ".jpeg", "x");
    EXPECT_EQ(AboutLogoFile(), Folder.File(Internal + ".jpeg"));
    Folder.Write("Logo.ico", "x");
    EXPECT_EQ(AboutLogoFile(), Folder.File("Logo.ico"));
    Folder.Write("Logo.gif", "x");
    EXPECT_EQ(AboutLogoFile(), Folder.File("Logo.gif"));
    Folder.Write("Logo.png", "x");
    EXPECT_EQ(AboutLogoFile(), Folder.File("Logo.png"));
}

TEST_F(AboutLogoTest, LoadedPicturesAreScaledAndUnusableOnesReplacedByTheGeneratedOne)
{
    TfAbout Window;
    // The same frame as in the size cases: 100 by 50 is below half of it and comes out doubled.
    Window.ImageAbout->resize(320, 180);
    WritePicture(Folder.File("Small.png"), {100, 50}, Qt::red);
    Window.LoadFile(Folder.File("Small.png"));
    EXPECT_EQ(QSize(Window.BmpAbout().Width(), Window.BmpAbout().Height()), QSize(200, 100));
    EXPECT_FALSE(Window.BmpAbout().Transparent);
    // This point exists only in the doubled picture; the file itself ends at column 99 and row 49.
    EXPECT_EQ(Window.BmpAbout().Pixel(100, 50), RGBColor(255, 0, 0));

    Folder.Write("Broken.png", "not a picture");
    // A file that can't be decoded, one that isn't there and an empty name all have to end in the
    // generated picture of 64 by 64. The first of them also shows that the picture loaded before
    // does not stay.
    for (const QString& FileName : {Folder.File("Broken.png"), Folder.File("Missing.png"), QString()}) {
        Window.LoadFile(FileName);
        EXPECT_EQ(QSize(Window.BmpAbout().Width(), Window.BmpAbout().Height()), QSize(64, 64)) << FileName.toStdString();
    }
}

TEST_F(AboutLogoTest, TransparentPixelsAreLeftOutWhenTheLogoIsDrawn)
{
    // A blue block of 100 by 50 in the middle of a transparent picture. At 200 by 150 the picture
    // is neither doubled nor halved, so the coordinates below hold for the loaded logo too.
    QImage Picture(200, 150, QImage::Format_ARGB32);
    Picture.fill(Qt::transparent);
    for (int Y = 50; Y < 100; ++Y)
        for (int X = 50; X < 150; ++X)
            Picture.setPixel(X, Y, qRgb(0, 0, 255));
    ASSERT_TRUE(Picture.save(Folder.File("Logo.png")));
    TfAbout Window;
    Window.ImageAbout->resize(320, 180);
    Window.LoadFile(AboutLogoFile());

    TDBitmap Background;
    Background.SetSize(200, 150, clWhite);
    const TDBitmap& Logo = Window.BmpAbout();
    // The source rectangle is given by its last column and row, hence the minus one.
    Background.Bmp(0, 0, Logo, 0, 0, Logo.Width() - 1, Logo.Height() - 1, ef16);
    // The first point lies outside the block and has to keep the white below it, the second lies
    // in the block's middle.
    EXPECT_EQ(Background.Pixel(10, 10), clWhite);
    EXPECT_EQ(Background.Pixel(100, 75), RGBColor(0, 0, 255));
}

TEST(AboutGeneratedLogoTest, ThePatternChangesWithTheRunCount)
{
    // Second is a bitmap here and hides the constant of that name. Run counts 0 and 5 are five
    // apart and so have to give the same pattern.
    TDBitmap First, Second, Sixth;
    GenerateAboutLogo(First, 0);
    GenerateAboutLogo(Second, 1);
    GenerateAboutLogo(Sixth, 5);
    // Without this, two empty pictures would pass the comparison of First and Sixth.
    ASSERT_EQ(First.Width(), 64);
    EXPECT_NE(First.Image(), Second.Image());
    EXPECT_EQ(First.Image(), Sixth.Image()) << "five patterns in turn";
}

TEST(AboutTableTest, VersionRowsLeaveOutEmptyFieldsAndShowSpacedTranslatedKeys)
{
    TProjectInfoFields Fields;
    // Each field holds its own index as text, so a cell tells which field it was read from.
    for (int i = 0; i < ProjectInfoNameCount; ++i)
        Fields[size_t(i)] = QStringLiteral("value %1").arg(i);
    Fields[piAuthor].clear();
    Fields[piEMail].clear();
    Fields[piLegalTrademarks].clear();
    const std::vector<int32_t> Used = UsedProjectInfoValues(Fields);
    EXPECT_EQ(Used, (std::vector<int32_t>{piFileVersion, piFileDescription, piLegalCopyright, piCompanyName,
                                          piInternalName, piOriginalFilename, piProductName, piProductVersion,
                                          piRelease, piWeb}));

    // The translator is asked for "File Version", so the space has to be put into the key before
    // the key is translated.
    SetTranslator([](const QString& Text) { return Text == u"File Version" ? QStringLiteral("Dateiversion") : Text; });
    EXPECT_EQ(VersionInfoCell(Fields, piFileVersion, 0), "Dateiversion");
    // Takes the translator away again, which the English key expected next depends on.
    SetTranslator({});
    EXPECT_EQ(VersionInfoCell(Fields, piOriginalFilename, 0), "Original Filename");
    EXPECT_EQ(VersionInfoCell(Fields, piOriginalFilename, 1), "value 6");
}

// The run statistics read from an empty configuration, as on a first run.
class AboutStatisticsTest : public testing::Test {
protected:
    TScopedNumberFormat Format{PlainSettings()};
    TTestClock Clock;
    TTestFolder Folder;
    // The test assigns to the run and read counters, and RWStatistics works on the same global
    // variables, so their values are held here around it.
    TValueAt<uint32_t> KeptRunCount{RunCount};
    TValueAt<int64_t> KeptRunTime{RunTime}, KeptPrevious{PreviousRunTime};
    TValueAt<uint32_t> KeptStart{StartTick};
    TValueAt<uint32_t> KeptReadCount{ReadCount};
    TValueAt<uint64_t> KeptReadBytes{ReadBytes};
};

// RWStatistics reads with false and saves with true. The save adds this run's 5400 ms to RunTime,
// yet the total shown stays at zero, because it covers only the runs before this one.
TEST_F(AboutStatisticsTest, FirstRunShowsOneRunAndNoEarlierTimeEvenAfterASave)
{
    TDIniFile Ini(Folder.File("Tarvin.ini"));
    InitStart();
    RunCount = 0;
    RunTime = 0;
    RWStatistics(&Ini, false);
    // Set after the load, so that nothing counted up to there gets into the expected rows. 1536
    // bytes are 1.5 times 1024, shown as "1.5 KiB".
    ReadCount = 3;
    ReadBytes = 1536;
    Clock.Advance(5400);
    RWStatistics(&Ini, true);
    ASSERT_EQ(RunTime, 5400) << "the save counts this run in";

    QStringList Rows;
    for (int Row = 0; Row < StatisticsRowCount; ++Row)
        Rows += StatisticsCell(Row, 0) + u'|' + StatisticsCell(Row, 1);
    EXPECT_EQ(Rows[0], "Run Count|1");
    // 5400 ms are shown in whole seconds, without rounding up.
    EXPECT_EQ(Rows[1], "Now Run Time|0:00:05");
    EXPECT_EQ(Rows[2], "Total Run Time|0:00:00.000");
    EXPECT_EQ(Rows[3], "I/O Read Count|3");
    EXPECT_EQ(Rows[4], "I/O Read Bytes|1.5 KiB");
    // The test doesn't set the write counters, so only their labels are checked.
    EXPECT_TRUE(Rows[5].startsWith("I/O Write Count|"));
    EXPECT_TRUE(Rows[6].startsWith("I/O Write Bytes|"));
}

// A shown window on the test clock, with the application active.
class AboutWindowTest : public testing::Test {
protected:
    void Show(TfAbout& Window)
    {
        Window.show();
        // Reports the active state to the idle timer directly, so the tests don't depend on the
        // platform activating the window.
        IdleTimer()->ApplicationStateChanged(Qt::ApplicationActive);
    }
    // Runs the timer until its clock reaches Seconds, painting every frame.
    void RunTo(TfAbout& Window, double Seconds)
    {
        // The window has to be shown first: with its timer disabled the clock would stand still
        // and this loop would not end. It may run a little past Seconds, so callers should choose
        // moments with some room after them.
        while (Window.Timer1->Clock < int64_t(Seconds * Second)) {
            Clock.RunTimers(40, 5);
            // Paints now, without waiting for a paint event, so that Bitmap() holds the frame for
            // the present clock.
            Window.ImageAbout->FillIfNeeded();
        }
    }
    TTestClock Clock;
    TTestFolder Folder;
    TFolderAt Graphics{GraphicsFolder, Folder.Path()};
};

struct TStrengthCase {
    double Seconds;
    int Effect;
};

// The strength rises by 16 in the first second, holds until 2.875 s and then falls at the same
// rate: at 3.5 s, 0.625 s into the fall, it has lost 10 and is 6. It is zero from 3.875 s to the
// end of the cycle. Later times count modulo four seconds, so 101 s is like 1 s and gives 16.
TEST(AboutAnimationTest, StrengthRisesHoldsAndFallsOverFourSeconds)
{
    const TStrengthCase Cases[] = {{0, 0},     {0.25, 4},  {0.5, 8},   {1.0, 16}, {1.5, 16},  {2.875, 16},
                                   {2.9375, 15},  {3.0, 14},  {3.5, 6},   {3.875, 0}, {4.0, 0},  {4.5, 8},
                                   {101.0, 16}};
    for (const TStrengthCase& Case : Cases) {
        // A fresh animation for each case: the strength has to follow from the clock alone, not
        // from the steps before.
        TLogoAnimation Animation;
        Animation.Step(int64_t(Case.Seconds * Second));
        EXPECT_EQ(Animation.Effect, Case.Effect) << Case.Seconds << " s";
    }
}

TEST(AboutAnimationTest, TheEffectMovesOnOncePerCycleAndWrapsAround)
{
    TLogoAnimation Animation;
    // One before the last of the fifteen effects, so the first change leads to 14 and the second
    // has to wrap to 0.
    Animation.Typ = 13;
    // The last three steps all fall into the pause at zero strength. The effect changes there,
    // unseen and before the four seconds are full, and the further steps in the same pause must
    // not change it again.
    for (double Seconds : {3.5, 3.91, 3.95, 3.99})
        Animation.Step(int64_t(Seconds * Second));
    EXPECT_EQ(Animation.Typ, 14);
    EXPECT_EQ(Animation.Effect, 0);
    for (double Seconds : {4.1, 6.0, 7.92, 7.99})
        Animation.Step(int64_t(Seconds * Second));
    EXPECT_EQ(Animation.Typ, 0);
}

TEST_F(AboutWindowTest, StrengthCycleRunsOnTheTimersClockAndShowsTheLogo)
{
    WritePicture(Folder.File("Logo.png"), {100, 50}, Qt::red);
    TfAbout Window;
    Window.LoadFile(AboutLogoFile());
    Show(Window);
    ASSERT_TRUE(Window.Timer1->Enabled());
    TDBitmap& Picture = Window.ImageAbout->Bitmap();
    // A logo pixel away from the product name in the middle.
    const auto LogoCorner = [&] {
        // The logo is drawn at 200 by 100 in the middle of the picture; this is two pixels inside
        // its top left corner.
        return Picture.Pixel((Picture.Width() - 200) / 2 + 2, (Picture.Height() - 100) / 2 + 2);
    };

    // The strength should be about 8 here. Only the range is checked, since RunTo may stop a
    // little later.
    RunTo(Window, 0.5);
    EXPECT_GT(Window.Animation().Effect, 0);
    EXPECT_LT(Window.Animation().Effect, 16);
    RunTo(Window, 1.5);
    EXPECT_EQ(Window.Animation().Effect, 16);
    EXPECT_EQ(LogoCorner(), RGBColor(255, 0, 0));
    EXPECT_EQ(Window.Animation().Typ, 0);
    // Just into the second cycle: the effect has moved on, and the strength is still so near zero
    // that the corner doesn't show the logo's red.
    RunTo(Window, 4.05);
    EXPECT_EQ(Window.Animation().Typ, 1);
    EXPECT_NE(LogoCorner(), RGBColor(255, 0, 0));
    RunTo(Window, 8.05);
    EXPECT_EQ(Window.Animation().Typ, 2);

    Window.hide();
    EXPECT_FALSE(Window.Timer1->Enabled());
}

// Typ starts at 0, so the right click has to wrap back to 14 and the left click forward to 0
// again. The loop then goes once round, the fifteenth click ending at 0. No timers are run here,
// so the clicks alone change the effect.
TEST_F(AboutWindowTest, LeftClicksStepThroughTheFifteenEffectsAndRightClicksBack)
{
    TfAbout Window;
    Show(Window);
    const QPoint Middle = Window.ImageAbout->rect().center();
    QTest::mouseClick(Window.ImageAbout, Qt::RightButton, {}, Middle);
    EXPECT_EQ(Window.Animation().Typ, 14);
    QTest::mouseClick(Window.ImageAbout, Qt::LeftButton, {}, Middle);
    EXPECT_EQ(Window.Animation().Typ, 0);
    for (int i = 1; i <= AboutEffectCount; ++i) {
        QTest::mouseClick(Window.ImageAbout, Qt::LeftButton, {}, Middle);
        EXPECT_EQ(Window.Animation().Typ, i % AboutEffectCount) << "click " << i;
    }
}

TEST_F(AboutWindowTest, SparksFollowTheMouseFallAndFade)
{
    TfAbout Window;
    Show(Window);
    const QPoint Inside = Window.ImageAbout->rect().center();
    // The test sends no mouse event of its own; the spark has to appear as the timers run.
    QCursor::setPos(Window.ImageAbout->mapToGlobal(Inside));
    Clock.RunTimers(40, 5);
    ASSERT_FALSE(Window.Sparks().empty()) << "a spark at the pointer";
    const TSpark First = Window.Sparks().front();
    EXPECT_EQ(QPoint(First.X, First.Y), Inside);
    EXPECT_GE(First.Life, 160);
    EXPECT_LE(First.Life, 270);
    QCursor::setPos(Window.ImageAbout->mapToGlobal(QPoint(-50, -50)));

    // Each spark is X, Y, life and colour, in a picture 100 high. One call moves them down by 2
    // and takes 10 off their life: the second goes from 98 to 100 and is dropped, the first has 15
    // left. Two more calls use that up, while the third has plenty.
    std::vector<TSpark> Sparks{{10, 10, 25, clWhite}, {10, 98, 200, clWhite}, {10, 10, 200, clWhite}};
    MoveSparks(Sparks, 100);
    ASSERT_EQ(Sparks.size(), 2u) << "the one that went below the picture is gone";
    EXPECT_EQ(Sparks[0].Y, 12);
    EXPECT_EQ(Sparks[0].Life, 15);
    EXPECT_LE(std::abs(Sparks[0].X - 10), 2);
    MoveSparks(Sparks, 100);
    MoveSparks(Sparks, 100);
    EXPECT_EQ(Sparks.size(), 1u) << "out of life";
}

TEST_F(AboutWindowTest, ViewButtonsSwitchBetweenVersionAndStatisticsRows)
{
    TfAbout Window;
    Show(Window);
    const int VersionRows = Window.DViewAbout->RowCount();
    EXPECT_GE(VersionRows, 7);
    EXPECT_TRUE(TableRows(Window.DViewAbout).contains("Product Name|" + GetProjectInfo(piProductName)));
    EXPECT_TRUE(Window.ButtonVersionInfo->isDown());
    EXPECT_FALSE(Window.ButtonStatistics->isDown());

    QTest::mouseClick(Window.ButtonStatistics, Qt::LeftButton);
    EXPECT_EQ(Window.ViewInfo(), 1);
    EXPECT_EQ(Window.DViewAbout->RowCount(), StatisticsRowCount);
    EXPECT_EQ(Window.DViewAbout->CellText(0, 0), "Run Count");
    EXPECT_TRUE(Window.ButtonStatistics->isDown());
    EXPECT_FALSE(Window.ButtonVersionInfo->isDown());
    Window.DViewAbout->FillIfNeeded();
    // A deep copy, so that painting into the bitmap later can't change the picture compared with.
    const QImage Before = Window.DViewAbout->Bitmap().Image().copy();
    // More than a second, so that the row with this run's time has to show a new value.
    Clock.RunTimers(1100, 20);
    Window.DViewAbout->FillIfNeeded();
    EXPECT_NE(Window.DViewAbout->Bitmap().Image(), Before) << "this run's time goes on";

    QTest::mouseClick(Window.ButtonVersionInfo, Qt::LeftButton);
    EXPECT_EQ(Window.DViewAbout->RowCount(), VersionRows);
    EXPECT_EQ(Window.DViewAbout->Columns()[0].Caption, "Item Name");
    EXPECT_EQ(Window.DViewAbout->Columns()[1].Caption, "Value");
}

TEST_F(AboutWindowTest, LayoutFollowsTheWindowsSize)
{
    TfAbout Window;
    Window.resize(500, 600);
    Show(Window);
    // Everything keeps 8 pixels from the window's edge, which puts the button of 81 by 25 at 411,
    // 567.
    EXPECT_EQ(Window.ButtonOk->geometry(), QRect(500 - 8 - 81, 600 - 8 - 25, 81, 25));
    EXPECT_EQ(Window.ButtonSysInfo->geometry().topLeft(), QPoint(8, 600 - 8 - 25));
    EXPECT_FALSE(Window.ButtonMemoryStatus->isVisible());
    const QRect View = Window.DViewAbout->geometry();
    EXPECT_EQ(View.left(), 8);
    EXPECT_EQ(View.width(), 500 - 16);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge below
    // it.
    EXPECT_EQ(View.bottom() + 1 + 8, Window.ButtonOk->y());
    EXPECT_EQ(Window.ButtonVersionInfo->geometry().bottom() + 1, View.top());
    EXPECT_EQ(Window.ButtonStatistics->y(), Window.ButtonVersionInfo->y());
    const QRect Image = Window.ImageAbout->geometry();
    // The picture starts at 8 and is 24 lower than the buttons' top, which leaves a gap of 16
    // above them.
    EXPECT_EQ(Image, QRect(8, 8, 500 - 16, Window.ButtonVersionInfo->y() - 16 - 8));
    EXPECT_GE(View.height(), Window.DViewAbout->IdealHeight()) << "every row shows";
}

TEST_F(AboutWindowTest, PlaceSizeAndTableLayoutAreStored)
{
    TDIniFile Ini(Folder.File("Tarvin.ini"));
    // The window stores its state in MainIni when it is destroyed, hence the inner blocks: the
    // first window has to be gone before the file's values are read. Ini is local, so MainIni is
    // cleared before the test returns.
    MainIni = &Ini;
    {
        TfAbout Window;
        Window.setGeometry(40, 50, 400, 520);
        Window.DViewAbout->SetSortBy(1);
    }
    EXPECT_EQ(Ini.ReadNum("fAbout", "Width", int32_t(0)), 400);
    EXPECT_EQ(Ini.ReadNum("fAbout", "Left", int32_t(0)), 40);
    EXPECT_EQ(Ini.ReadNum("fAbout.DViewAbout", "SortBy", int32_t(-1)), 1);
    {
        TfAbout Window;
        EXPECT_EQ(Window.geometry(), QRect(40, 50, 400, 520));
        EXPECT_EQ(Window.DViewAbout->SortByIndexes(), std::vector<int32_t>{1});
    }
    MainIni = nullptr;
}

TEST_F(AboutWindowTest, SystemInfoOpensAndIsRefreshedOnceASecond)
{
    TfAbout Window;
    Show(Window);
    QString Refreshed;
    // The click below returns only when the system information window has closed, so the checks
    // are queued beforehand and run inside that window's loop. Their last step closes it.
    QTimer::singleShot(0, [&] {
        TfSysInfo* SysInfoWindow = SysInfoForm();
        ASSERT_NE(SysInfoWindow, nullptr);
        SysInfoWindow->EditOS->setText("stale");
        Clock.RunTimers(500, 20);
        EXPECT_EQ(SysInfoWindow->EditOS->text(), "stale") << "not before a second";
        Clock.RunTimers(700, 20);
        Refreshed = SysInfoWindow->EditOS->text();
        SysInfoWindow->ButtonOK->click();
    });
    QTest::mouseClick(Window.ButtonSysInfo, Qt::LeftButton);
    EXPECT_EQ(Refreshed, OSToText(SysInfo.OS));
    FreeSysInfo();
}

// The menu's "About..." and the modal form.
class ShowAboutTest : public AboutWindowTest {
protected:
    // Frees the window that stays hidden after a non-modal call; after the modal one there is
    // none, and deleting null does nothing. This runs before the base class lets go of its clock
    // and folders.
    ~ShowAboutTest() override { delete AboutForm(); }
};

TEST_F(ShowAboutTest, MenuOpensOneWindowOnTopWithoutBlocking)
{
    QMenuBar Bar;
    Bar.addMenu("Help")->setObjectName("Help1");
    CommonMenu->BuildCommonMenu(&Bar);
    auto* About = Bar.findChild<QAction*>("About");
    ASSERT_NE(About, nullptr);
    About->trigger();
    TfAbout* Window = AboutForm();
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->windowTitle(), "About");
    EXPECT_TRUE(Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Window->InModalLoop());

    Window->ButtonOk->click();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_FALSE(Window->Timer1->Enabled());
    About->trigger();
    EXPECT_EQ(AboutForm(), Window) << "kept for the next call";
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(ShowAboutTest, ModalWindowIsFreedWhenItCloses)
{
    bool WasModal = false;
    // ShowAbout returns only after the window has closed, so what holds while it is open is noted
    // from a queued call, which then closes it with Escape.
    QTimer::singleShot(0, [&] {
        WasModal = AboutForm() && AboutForm()->InModalLoop()
                && !AboutForm()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClick(AboutForm(), Qt::Key_Escape);
    });
    ShowAbout(nullptr, true);
    EXPECT_TRUE(WasModal);
    EXPECT_EQ(AboutForm(), nullptr);
}

} // namespace
