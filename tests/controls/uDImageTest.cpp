/*
 * Exercises TDImage, a scrolling and zooming picture view, through its public fields and through
 * simulated mouse, wheel and key input. TViewFixture supplies a view with a picture; tests that
 * need input call Show first so that the view is active and focused. FillIfNeeded draws the
 * content and the bars into the view's own bitmap, and the tests call it before they read pixels.
 * The repeat tests replace real time with TTestClock, so their steps fall at exact moments.
 * Expected values are computed from the view's own bar sizes and visible size, not from fixed
 * numbers.
 */
#include "controls/uDImage.h"

#include "config/uDIniFile.h"
#include "messages/uTypes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A view of the given size showing a black picture as its whole content.
struct TViewFixture {
    TViewFixture(int Width, int Height, int ContentWidth, int ContentHeight)
    {
        Picture.SetSize(ContentWidth, ContentHeight, clBlack);
        View->resize(Width, Height);
        View->SetUserArea(QRect(0, 0, ContentWidth, ContentHeight));
        View->SetUserBitmap(&Picture);
    }
    void Show()
    {
        View->show();
        // Key events go to the focused widget of the active window, so both are set before any
        // test sends input.
        QApplication::setActiveWindow(View.get());
        View->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(View.get()));
    }
    void Wheel(QPoint Pos, int Delta, Qt::KeyboardModifiers Mods)
    {
        // Sent directly, so the view has handled it when Wheel returns. A Delta of 120 is one
        // notch of an ordinary wheel, positive when turned away from the user.
        QWheelEvent Event(Pos, View->mapToGlobal(Pos), {}, {0, Delta}, Qt::NoButton, Mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View.get(), &Event);
    }
    int VW() const { return View->ScrollBarVWidth; }
    int HH() const { return View->ScrollBarHHeight; }

    // Declared before View, so the view is destroyed first and its pointer to the picture stays
    // valid for as long as the view exists.
    TDBitmap Picture;
    std::unique_ptr<TDImage> View = std::make_unique<TDImage>();
};

TEST(DImageTest, LargeContentGetsBothBarsAndOffsetsAreClamped)
{
    TViewFixture F(300, 200, 1000, 1000);
    EXPECT_EQ(F.View->HType, 1);
    EXPECT_EQ(F.View->VType, 1);
    // Each bar takes room from the other direction. With a vertical bar 16 wide, 284 columns stay
    // visible and the largest offset is 1000 - 284 = 716.
    EXPECT_EQ(F.View->MaxOfsX, 1000 - (300 - F.VW()));
    EXPECT_EQ(F.View->MaxOfsY, 1000 - (200 - F.HH()));
    // One value is too large and one negative, to test both ends of the clamp at once.
    F.View->ScrollTo(5000, -5);
    EXPECT_EQ(F.View->GetImageOffset(), QPoint(F.View->MaxOfsX, 0));
    F.View->FillIfNeeded();
    // Both bars are drawn: the corner parts hit-test as their arrows.
    EXPECT_EQ(F.View->HitTest(2, 198), mwScrollHD);
    EXPECT_EQ(F.View->HitTest(298, 2), mwScrollVD);
    EXPECT_EQ(F.View->HitTest(150, 100), mwScroll);
}

TEST(DImageTest, FailingOwnerFillStillGetsTheScrollBars)
{
    TViewFixture F(300, 200, 1000, 1000);
    // The exception must not leave FillIfNeeded or keep the bars from being drawn after the
    // owner's part.
    F.View->OnFill = [](TDImage*) { throw Exception(QStringLiteral("owner failed")); };
    F.View->FillIfNeeded();
    // The left arrow's face is drawn over the corner of the content.
    EXPECT_NE(F.View->Bitmap().Pixel(1, 200 - F.HH() + 1), F.View->Bitmap().Pixel(150, 100));
}

// A width that fits only without the vertical bar needs the horizontal bar
// exactly when the height brings the vertical one.
TEST(DImageTest, WidthFittingOnlyWithoutVerticalBar)
{
    struct TCase {
        int ContentHeight;
        int HType, VType;
    };
    for (const TCase& Case : {TCase{150, 0, 0}, TCase{400, 1, 1}}) {
        TViewFixture Probe(300, 200, 1, 1);
        // Probe exists only to learn the bar's width. With 16 the content is 292 wide: it fits
        // into 300, but not into the 284 left beside a vertical bar. At height 400 the vertical
        // bar therefore brings the horizontal one along.
        const int Width = 300 - Probe.VW() / 2;
        TViewFixture F(300, 200, Width, Case.ContentHeight);
        EXPECT_EQ(F.View->HType, Case.HType) << Case.ContentHeight;
        EXPECT_EQ(F.View->VType, Case.VType) << Case.ContentHeight;
        EXPECT_EQ(F.View->FNowMaxWidth, 300 - Case.VType * F.VW());
    }
}

TEST(DImageTest, CtrlWheelZoomsKeepingTheMiddlePoint)
{
    TViewFixture F(300, 200, 1000, 1000);
    F.View->CreateZoom();
    F.Show();
    F.View->ScrollTo(300, 200);
    const QPoint Middle(F.View->FNowMaxWidth / 2, F.View->FNowMaxHeight / 2);
    // SToL turns a point of the view into a point of the content, so the same Middle can be
    // compared before and after zooming.
    const QPointF Before = F.View->SToL(Middle);
    F.Wheel(Middle, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(F.View->Zoom(), WheelZoomStep);
    for (int i = 0; i < 3; ++i)
        F.Wheel(Middle, 120, Qt::ControlModifier);
    // Four notches double the zoom, so one step is the fourth root of 2, about 1.189. The small
    // tolerance covers rounding in the repeated multiplication.
    EXPECT_NEAR(F.View->Zoom(), 2, 1e-12);
    const QPointF After = F.View->SToL(Middle);
    // Offsets are whole pixels, so the middle point may drift a little with each step.
    EXPECT_NEAR(After.x(), Before.x(), 2.0);
    EXPECT_NEAR(After.y(), Before.y(), 2.0);
    // Without Ctrl the wheel scrolls lines against its sign.
    const int OfsY = F.View->GetImageOffset().y();
    F.Wheel(Middle, -120, Qt::NoModifier);
    // With three lines per notch the offset grows by 3 * LineStep. Turning the wheel towards the
    // user gives a negative delta and moves down.
    EXPECT_EQ(F.View->GetImageOffset().y(), OfsY + QApplication::wheelScrollLines() * LineStep);
}

// The wheel stops at the zoom menu's limits; from a zoom beyond them (a tiny
// picture fitted into the view) it only comes back.
TEST(DImageTest, CtrlWheelStopsAtTheZoomLimits)
{
    TViewFixture F(300, 200, 100, 100);
    F.View->CreateZoom();
    F.Show();
    const QPoint Middle(150, 100);
    const auto WheelTimes = [&](int Times, int Delta) {
        for (int i = 0; i < Times; ++i)
            F.Wheel(Middle, Delta, Qt::ControlModifier);
    };
    // Three steps multiply by about 1.68, so 200 would reach about 336 without the limit. The
    // result has to be exactly MaxZoom, and the same holds downwards from 1 / 200.
    F.View->SetZoom(200);
    WheelTimes(3, 120);
    EXPECT_EQ(F.View->Zoom(), MaxZoom);
    F.View->SetZoom(1.0 / 200);
    WheelTimes(3, -120);
    EXPECT_EQ(F.View->Zoom(), MinZoom);
    // SetZoom accepts values beyond the wheel's limits. Zooming in from there changes nothing, and
    // zooming out takes one ordinary step instead of jumping to MaxZoom.
    F.View->SetZoom(1000);
    WheelTimes(1, 120);
    EXPECT_EQ(F.View->Zoom(), 1000);
    WheelTimes(1, -120);
    EXPECT_DOUBLE_EQ(F.View->Zoom(), 1000 / WheelZoomStep);
}

// However far a zoom is driven (a hand-edited setting, say), the content's
// size stays in range: the bars show, the offsets reach the far end and the
// picture fills.
TEST(DImageTest, NoZoomOverflowsTheContentSize)
{
    // 4e6 times the content's 1000 pixels is 4e9, more than a 32-bit int holds. The others cover
    // infinity, values near zero, zero itself, a negative number and NaN.
    for (const double Zoom : {4e6, 1e300, HUGE_VAL, 1e-300, 0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(Zoom);
        TViewFixture F(300, 200, 1000, 1000);
        F.View->CreateZoom();
        F.View->SetZoom(Zoom);
        const double Shown = F.View->Zoom();
        // A NaN fails both parts of this test. It is an ASSERT because the checks below compare
        // against Shown.
        ASSERT_TRUE(std::isfinite(Shown) && Shown > 0) << Shown;
        EXPECT_GE(F.View->UserWidth, 0);
        if (Shown > 1) {
            EXPECT_EQ(F.View->HType, 1);
            EXPECT_EQ(F.View->VType, 1);
            EXPECT_GT(F.View->MaxOfsX, 1000);
        }
        F.View->ScrollTo(INT_MAX, INT_MAX);
        // Content smaller than the view has nothing to scroll, so a largest offset below 0 counts
        // as 0.
        EXPECT_EQ(F.View->GetImageOffset(), QPoint(std::max(F.View->MaxOfsX, 0), std::max(F.View->MaxOfsY, 0)));
        F.View->FillIfNeeded();
        // Back to a zoom the menu knows, the middle point kept.
        F.View->ZoomItem(ziOne)->trigger();
        EXPECT_EQ(F.View->Zoom(), 1);
        // The width comes back as exactly 1000, so an extreme zoom must not spoil the size the
        // zoom is applied to.
        EXPECT_EQ(F.View->UserWidth, 1000);
    }
}

// Records when each page step happens.
class TPageRecordingImage : public TDImage {
public:
    void ScrollPageY(int N) override
    {
        // The time is taken before the scrolling, so it is the moment the step was due.
        Steps.push_back(PerformanceCounter());
        TDImage::ScrollPageY(N);
    }
    std::vector<int64_t> Steps;
};

TEST(DImageTest, LowerTrackRepeatsUntilTheThumbReachesThePointer)
{
    TTestClock Clock;
    TViewFixture F(300, 200, 1000, 1000);
    auto* View = new TPageRecordingImage;
    // Destroys the fixture's view, so size and area have to be set again for the new one. It gets
    // no picture, as only the bars matter here.
    F.View.reset(View);
    F.View->resize(300, 200);
    F.View->SetUserArea(QRect(0, 0, 1000, 1000));
    F.Show();
    F.View->FillIfNeeded();
    // Four fifths down the track: a few pages before the thumb gets there.
    const int TrackLength = F.View->FNowMaxHeight - 2 * F.HH();
    const QPoint Press(300 - F.VW() / 2, F.HH() + TrackLength * 4 / 5);
    ASSERT_EQ(F.View->HitTest(Press.x(), Press.y()), mwScrollVU2);
    const int64_t Start = Clock.Now();
    QTest::mousePress(F.View.get(), Qt::LeftButton, {}, Press);
    ASSERT_EQ(View->Steps.size(), 1u);
    // The press itself makes the first step. One millisecond before the 400 ms delay is over there
    // must be no second one.
    Clock.RunTimers(399);
    EXPECT_EQ(View->Steps.size(), 1u);
    Clock.RunTimers(1000);
    // Three steps are the fewest that cover both the first delay and one repeat interval in the
    // loop below.
    ASSERT_GE(View->Steps.size(), 3u);
    const int64_t Ms = PerformanceFrequency / 1000;
    for (size_t i = 1; i < View->Steps.size(); ++i)
        EXPECT_EQ(View->Steps[i] - Start, (400 + 40 * int64_t(i - 1)) * Ms) << "step " << i;
    // The repeat ended because the thumb now lies under the pointer, not because the content ran
    // out, which the next check confirms.
    EXPECT_EQ(F.View->HitTest(Press.x(), Press.y()), mwScrollV);
    EXPECT_LT(F.View->GetImageOffset().y(), F.View->MaxOfsY);
    QTest::mouseRelease(F.View.get(), Qt::LeftButton, {}, Press);
    EXPECT_EQ(F.View->MouseAction, mwNone);
}

TEST(DImageTest, ReleasingTheButtonEndsTheArrowRepeat)
{
    TTestClock Clock;
    TViewFixture F(300, 200, 1000, 1000);
    F.Show();
    F.View->FillIfNeeded();
    const QPoint DownArrow(300 - F.VW() / 2, F.View->FNowMaxHeight - F.HH() / 2);
    QTest::mousePress(F.View.get(), Qt::LeftButton, {}, DownArrow);
    EXPECT_EQ(F.View->GetImageOffset().y(), LineStep);
    Clock.RunTimers(400);
    EXPECT_EQ(F.View->GetImageOffset().y(), 2 * LineStep);
    QTest::mouseRelease(F.View.get(), Qt::LeftButton, {}, DownArrow);
    // At the 40 ms pace of the track this leaves room for five more steps, so an unchanged offset
    // shows that the repeat has stopped.
    Clock.RunTimers(200);
    EXPECT_EQ(F.View->GetImageOffset().y(), 2 * LineStep);
}

TEST(DImageTest, ThumbDragAndShiftClickOnTheTrack)
{
    TViewFixture F(300, 200, 1000, 1000);
    F.Show();
    F.View->FillIfNeeded();
    const int Track = F.View->FNowMaxWidth - 2 * F.VW();
    const QPoint Thumb((F.View->SliderHX1 + F.View->SliderHX2) / 2, 200 - F.HH() / 2);
    ASSERT_EQ(F.View->HitTest(Thumb.x(), Thumb.y()), mwScrollH);
    QTest::mousePress(F.View.get(), Qt::LeftButton, {}, Thumb);
    QTest::mouseMove(F.View.get(), Thumb + QPoint(40, 0));
    // Dragging scales by content width over track length. With bars 16 wide the track is 284 - 32
    // = 252, and 40 pixels give 40000 / 252, rounded to 159.
    EXPECT_EQ(F.View->GetImageOffset().x(), int(std::lround(40.0 * 1000 / Track)));
    QTest::mouseRelease(F.View.get(), Qt::LeftButton, {}, Thumb + QPoint(40, 0));
    // Shift jumps to the place on the track at once.
    const QPoint Place(F.VW() + Track * 3 / 4, Thumb.y());
    QTest::mouseClick(F.View.get(), Qt::LeftButton, Qt::ShiftModifier, Place);
    // A jump scales by the largest offset instead, so the end of the track means the end of the
    // content. With the same bars, 189 * 716 / 252 = 537. Track * 3 / 4 stays an integer division
    // to match the pixel that was clicked.
    EXPECT_EQ(F.View->GetImageOffset().x(), int(std::lround(double(Track * 3 / 4) * F.View->MaxOfsX / Track)));
}

TEST(DImageTest, KeysScroll)
{
    struct TCase {
        Qt::Key Key;
        QPoint Offset; // from (100, 300)
    };
    TViewFixture F(300, 200, 1000, 1000);
    F.Show();
    const int Page = F.View->FNowMaxHeight;
    // Starting from (100, 300) leaves room for a page either way, so no result is clamped by
    // accident. Home and End move vertically and keep x at 100.
    const TCase Cases[] = {
        {Qt::Key_PageDown, {100, 300 + Page}}, {Qt::Key_PageUp, {100, 300 - Page}},
        {Qt::Key_Home, {100, 0}},              {Qt::Key_End, {100, F.View->MaxOfsY}},
        {Qt::Key_Left, {100 - LineStep, 300}}, {Qt::Key_Down, {100, 300 + LineStep}},
    };
    for (const TCase& Case : Cases) {
        F.View->ScrollTo(100, 300);
        QTest::keyClick(F.View.get(), Case.Key);
        EXPECT_EQ(F.View->GetImageOffset(), Case.Offset) << Case.Key;
    }
}

// Moves under 8 pixels after a press are ignored: no owner event, no drag.
TEST(DImageTest, SmallMovementsAfterAPressAreIgnored)
{
    struct TCase {
        int Distance;
        int Moves;
    };
    // Five pixels stay below the threshold and eight just reach it.
    for (const TCase& Case : {TCase{5, 0}, TCase{8, 1}}) {
        TViewFixture F(300, 200, 1000, 1000);
        F.View->SetHandScroll(true);
        F.Show();
        F.View->ScrollTo(100, 100);
        int Moves = 0;
        F.View->OnMouseMove = [&](TDImage*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++Moves; };
        QTest::mousePress(F.View.get(), Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(F.View.get(), {100 + Case.Distance, 100});
        EXPECT_EQ(Moves, Case.Moves) << Case.Distance;
        // The content follows the pointer once the move counts.
        EXPECT_EQ(F.View->GetImageOffset().x(), 100 - Case.Moves * Case.Distance) << Case.Distance;
        QTest::mouseRelease(F.View.get(), Qt::LeftButton, {}, {100 + Case.Distance, 100});
    }
}

TEST(DImageTest, ZoomMenuEnablingAndChecks)
{
    TViewFixture F(300, 200, 1000, 1000);
    F.View->CreateZoom();
    F.Show();
    ASSERT_EQ(F.View->ZoomPopup()->actions().size(), ZoomItemCount + 2);
    F.View->SetZoom(128);
    QTest::keyClick(F.View.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(F.View->Zoom(), 256);
    EXPECT_FALSE(F.View->ZoomItem(ziZoomIn)->isEnabled());
    QTest::keyClick(F.View.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(F.View->Zoom(), 1);
    EXPECT_TRUE(F.View->ZoomItem(ziZoomIn)->isEnabled());
    EXPECT_TRUE(F.View->ZoomItem(ziOne)->isChecked());
    // The item for the current zoom is checked and disabled, and becomes available again once the
    // zoom changes.
    EXPECT_FALSE(F.View->ZoomItem(ziOne)->isEnabled());
    EXPECT_FALSE(F.View->ZoomItem(ziDouble)->isChecked());
    QTest::keyClick(F.View.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(F.View->ZoomItem(ziHalf)->isChecked());
    EXPECT_TRUE(F.View->ZoomItem(ziOne)->isEnabled());
}

TEST(DImageTest, ZoomMenuIsMirroredIntoTheMainMenuItem)
{
    TViewFixture F(300, 200, 100, 100);
    QAction Zoom1(QStringLiteral("Zoom"));
    // The action has no menu of its own before this call.
    F.View->CreateZoom(&Zoom1);
    ASSERT_NE(Zoom1.menu(), nullptr);
    // Triggered in the main menu's copy, while the check below looks at the view's own menu, so
    // both must share one state.
    Zoom1.menu()->actions()[0]->trigger();
    EXPECT_EQ(F.View->Zoom(), 2);
    EXPECT_TRUE(F.View->ZoomItem(ziDouble)->isChecked());
    // Both menus are drawn in the framework's own look.
    EXPECT_NE(F.View->ZoomPopup()->style(), QApplication::style());
    EXPECT_EQ(Zoom1.menu()->style(), F.View->ZoomPopup()->style());
}

// The grid appears from zoom 3 on, one line per picture pixel.
TEST(DImageTest, GrateLinesFollowThePicturePixels)
{
    struct TCase {
        double Zoom;
        int Step;
    };
    for (const TCase& Case : {TCase{2, 0}, TCase{4, 4}}) {
        TViewFixture F(300, 200, 100, 100);
        F.View->CreateZoom();
        F.View->ZoomItem(ziGrate)->trigger();
        F.View->SetZoom(Case.Zoom);
        F.View->FillIfNeeded();
        // At zoom 4 the nearest horizontal lines are at 8 and 12, so row 10 meets vertical lines
        // only.
        const int Y = 10; // between horizontal lines
        // The second bound keeps to the picture: at zoom 2 it is 200 wide, and the area beside it
        // is not black either.
        for (int X = 0; X < F.View->FNowMaxWidth && X < 100 * Case.Zoom; ++X) {
            // Testing Step first avoids a remainder by 0 in the case without a grid.
            const bool Line = Case.Step && X % Case.Step == 0;
            EXPECT_EQ(F.View->Bitmap().Pixel(X, Y) != clBlack, Line) << "zoom " << Case.Zoom << " x " << X;
        }
    }
}

TEST(DImageTest, OffsetOnRectScrollsTheLeastDistance)
{
    struct TCase {
        QRect Rect;
        QPoint Offset;
    };
    TViewFixture F(300, 200, 1000, 1000);
    const int VisibleX = F.View->FNowMaxWidth, VisibleY = F.View->FNowMaxHeight;
    // The corners are inclusive, hence the + 1: with 284 visible columns, 520 - 284 + 1 = 237
    // makes 520 the last visible one. A rectangle too large to fit moves to its nearer end, in the
    // last case the start, 50 pixels away, rather than the end, 616 away.
    const TCase Cases[] = {
        {QRect(QPoint(150, 150), QPoint(160, 160)), {100, 100}},                    // inside
        {QRect(QPoint(50, 120), QPoint(60, 130)), {50, 100}},                       // left
        {QRect(QPoint(500, 120), QPoint(520, 130)), {520 - VisibleX + 1, 100}},     // right
        {QRect(QPoint(120, 20), QPoint(130, 30)), {100, 20}},                       // above
        {QRect(QPoint(120, 600), QPoint(130, 610)), {100, 610 - VisibleY + 1}},    // below
        {QRect(QPoint(0, 0), QPoint(999, 999)), {100, 100}},                        // covers both
        {QRect(QPoint(150, 120), QPoint(999, 130)), {150, 100}},                    // larger, nearer start
    };
    for (const TCase& Case : Cases) {
        F.View->ScrollTo(100, 100);
        F.View->OffsetOnRect(Case.Rect);
        EXPECT_EQ(F.View->GetImageOffset(), Case.Offset) << Case.Rect.x() << "," << Case.Rect.y();
    }
}

TEST(DImageTest, SerializeRoundTrip)
{
    TTestFolder Folder;
    QWidget Form;
    // Form and image names together make up the section name [fMain.Image1], so the second image
    // below needs the same name and parent to find the values.
    Form.setObjectName(QStringLiteral("fMain"));
    TDImage* Saved = new TDImage(&Form);
    Saved->setObjectName(QStringLiteral("Image1"));
    Saved->resize(300, 200);
    Saved->SetUserArea(QRect(0, 0, 1000, 1000));
    Saved->CreateZoom();
    // Zoom before offset, since the zoom decides how far the content can be scrolled.
    Saved->SetZoom(2);
    Saved->ScrollTo(120, 340);
    Saved->ZoomItem(ziCenter)->trigger(); // Center off
    Saved->ZoomItem(ziGrate)->trigger(); // Grate on
    // Three different bytes, so a swapped colour channel would not go unnoticed.
    Saved->GrateColor = 0x123456;
    TDIniFile Ini(Folder.File(QStringLiteral("a.ini")));
    Saved->Serialize(Ini, true);
    const QString Text = Ini.SaveToText();
    EXPECT_TRUE(Text.contains(QStringLiteral("[fMain.Image1]"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("DisplayMode=dmCustom"))) << Text.toStdString();

    TDIniFile Read(Folder.File(QStringLiteral("b.ini")));
    // Loaded from the text alone, so the test does not depend on a.ini having been written to
    // disk.
    Read.LoadFromText(Text);
    TDImage* Loaded = new TDImage(&Form);
    Loaded->setObjectName(QStringLiteral("Image1"));
    Loaded->resize(300, 200);
    Loaded->SetUserArea(QRect(0, 0, 1000, 1000));
    Loaded->CreateZoom();
    // With false the same method reads. Area and zoom menu are set up beforehand, as they were for
    // Saved, and the defaults still in place differ from the values expected below.
    Loaded->Serialize(Read, false);
    EXPECT_EQ(Loaded->Zoom(), 2);
    EXPECT_EQ(Loaded->GetImageOffset(), QPoint(120, 340));
    EXPECT_FALSE(Loaded->Center);
    EXPECT_TRUE(Loaded->Grate);
    // The menu's check mark has to follow the loaded value as well.
    EXPECT_TRUE(Loaded->ZoomItem(ziGrate)->isChecked());
    EXPECT_EQ(Loaded->GrateColor, 0x123456);
}

TEST(DImageTest, AccessibleAsAGraphicWithItsName)
{
    TViewFixture F(100, 100, 10, 10);
    F.View->setAccessibleName(QStringLiteral("Logo"));
    // This is the object a screen reader would be given for the view.
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(F.View.get());
    ASSERT_NE(Interface, nullptr);
    EXPECT_EQ(Interface->role(), QAccessible::Graphic);
    EXPECT_EQ(Interface->text(QAccessible::Name), QStringLiteral("Logo"));
}

// Two colours that show which picture pixel landed where.
TColor ColumnColor(int X) { return X % 2 ? TColor(0x0000FF) : TColor(0xFF0000); }

TEST(DImageTest, FillShowsThePictureAtTheZoom)
{
    TViewFixture F(300, 200, 100, 100);
    for (int X = 0; X < 100; ++X)
        F.Picture.Bar(X, 0, X, 99, ColumnColor(X), ef16);
    F.View->CreateZoom();
    // Below 1 a kept scaled copy is shown: every second column survives.
    F.View->SetZoom(0.5);
    F.View->FillIfNeeded();
    // A separate bitmap, not the picture itself, holds the scaled copy.
    ASSERT_NE(F.View->SmallerBitmap(), &F.Picture);
    EXPECT_EQ(F.View->SmallerBitmap()->Width(), 50);
    // At zoom 0.5 view column 3 shows picture column 6, in its pure colour. A copy that blended
    // neighbours would mix the two colours.
    EXPECT_EQ(F.View->Bitmap().Pixel(3, 10), ColumnColor(6));
    // The scaled picture ends at column 50, and what lies beyond shows the workspace colour.
    EXPECT_EQ(F.View->Bitmap().Pixel(60, 10), ColorToRGB(clAppWorkSpace));
    // Above 1 the first picture pixel may be partly scrolled out of view.
    F.View->SetZoom(4);
    F.View->ScrollTo(6, 0);
    F.View->FillIfNeeded();
    EXPECT_EQ(F.View->SmallerBitmap(), &F.Picture);
    // With an offset of 6, view columns 0 and 1 show the rest of picture column 1, as (0 + 6) / 4
    // = 1, and column 2 starts at view column 2. Twelve columns reach as far as picture column 4.
    for (int X = 0; X < 12; ++X)
        EXPECT_EQ(F.View->Bitmap().Pixel(X, 10), ColumnColor((X + 6) / 4)) << X;
}
} // namespace
