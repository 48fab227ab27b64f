// The duration input window, driven through its widgets.

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "messages/uGetTime.h"

#include "support/InputWindowTestSupport.h"
#include "support/OutputFormatSettings.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int64_t Minute = 60'000;
constexpr int64_t Hour = 3'600'000;

class DurationWindow : public testing::Test {
protected:
    // The body runs before Format is destroyed, so the window is freed while the plain number
    // format is still in force, and the next test does not meet the window of this one.
    ~DurationWindow() override { FreeGetTime(); }
    TScopedNumberFormat Format{PlainSettings()};
};

TEST_F(DurationWindow, TextLayoutAndSliderRangesFollowTheMaximum)
{
    // The limits lie around whole units. Hour - 1 is 3,599,999 ms, so the hour slider ends at 0
    // and the minute slider at 59; ten minutes end the minute slider at 10; at 200 hours the hour
    // slider has no tick marks.
    const struct {
        int64_t Max;
        const char* Text;
        int HourMax;
        bool HourTicks;
        int MinuteMax;
        int SecondMax;
        int MillisecondMin;
        int MillisecondMax;
    } Cases[] = {
        {Hour - 1, "0:05:30", 0, true, 59, 59, 0, 1000},
        {Hour, "5:30", 1, true, 59, 59, 0, 1000},
        {10 * Minute, "0:05:30", 0, true, 10, 59, 0, 1000},
        {200 * Hour, "5:30", 200, false, 59, 59, 0, 1000},
    };
    for (const auto& Case : Cases) {
        int64_t Value = 5 * Minute + 30'000;
        // The checks are handed over before GetTime is called, because GetTime does not return
        // until the window is left. The click on OK at the end of the callback makes it return
        // true.
        WhenShown([&] {
            TfGetTime& Window = *GetTimeForm();
            EXPECT_EQ(Window.EditInput->text(), Case.Text) << Case.Max;
            EXPECT_EQ(Window.TrackBar[TfGetTime::ptHours]->maximum(), Case.HourMax) << Case.Max;
            EXPECT_EQ(Window.TrackBar[TfGetTime::ptHours]->tickPosition() != QSlider::NoTicks, Case.HourTicks);
            EXPECT_EQ(Window.TrackBar[TfGetTime::ptMinutes]->maximum(), Case.MinuteMax) << Case.Max;
            EXPECT_EQ(Window.TrackBar[TfGetTime::ptSeconds]->maximum(), Case.SecondMax) << Case.Max;
            EXPECT_EQ(Window.TrackBar[TfGetTime::ptMilliseconds]->maximum(), Case.MillisecondMax) << Case.Max;
            EXPECT_EQ(Window.TrackBar[TfGetTime::ptMinutes]->value(), 5);
            EXPECT_EQ(Window.LabelPart[TfGetTime::ptSeconds]->text(), "30");
            Window.ButtonOk->click();
        });
        EXPECT_TRUE(GetTime(QStringLiteral("Delay"), Value, 0, 0, Case.Max));
        EXPECT_EQ(Value, 5 * Minute + 30'000);
    }

    // Below a second the millisecond slider spans the limits.
    int32_t Short = 300;
    WhenShown([&] {
        QSlider* Slider = GetTimeForm()->TrackBar[TfGetTime::ptMilliseconds];
        EXPECT_EQ(Slider->minimum(), 100);
        EXPECT_EQ(Slider->maximum(), 900);
        GetTimeForm()->ButtonCancel->click();
    });
    EXPECT_FALSE(GetTime(QStringLiteral("Short"), Short, 100, 200, 900));
}

TEST_F(DurationWindow, ArrowsStopAtTheLimitsAndSlidersAddUp)
{
    int32_t Value = 400;
    WhenShown([&] {
        TfGetTime& Window = *GetTimeForm();
        EXPECT_EQ(Window.SpinButton[TfGetTime::ptSeconds]->property("Tag").toLongLong(), 1000);
        Window.SpinButton[TfGetTime::ptSeconds]->ButtonDown->click();
        EXPECT_EQ(Window.NowVal, 0) << "a second down from 0.4 s stops at the minimum";
        Window.SpinButton[TfGetTime::ptMilliseconds]->ButtonUp->click();
        EXPECT_EQ(Window.NowVal, 100);
        // 100 + 3,600,000 = 3,600,100. A second hour would make 7,200,100, which is 100 ms over
        // the limit and so becomes 7,200,000.
        Window.SpinButton[TfGetTime::ptHours]->ButtonUp->click();
        EXPECT_EQ(Window.NowVal, Hour + 100);
        Window.SpinButton[TfGetTime::ptHours]->ButtonUp->click();
        EXPECT_EQ(Window.NowVal, 2 * Hour) << "an hour up beyond the maximum gives the maximum";
        EXPECT_FALSE(Window.ButtonMax->isEnabled());
        // Two hours plus one minute are 7,260,000 ms, past the limit. The minute slider has to
        // fall back to 0 as well: the next step takes an hour off and expects exactly 3,600,000,
        // with no leftover minute.
        QTest::keyClick(Window.TrackBar[TfGetTime::ptMinutes], Qt::Key_Right);
        EXPECT_EQ(Window.NowVal, 2 * Hour) << "the sum is limited to the maximum";
        QTest::keyClick(Window.TrackBar[TfGetTime::ptHours], Qt::Key_Left);
        EXPECT_EQ(Window.NowVal, Hour);
        EXPECT_EQ(Window.EditInput->text(), "1:00:00");
        Window.ButtonOk->click();
    });
    EXPECT_TRUE(GetTime(QStringLiteral("Delay"), Value, 0, 1000, 2 * Hour));
    EXPECT_EQ(Value, Hour);
}

TEST_F(DurationWindow, TypedTextIsReadWithOneMessageLineEach)
{
    int64_t Value = 1000;
    WhenShown([&] {
        TfGetTime& Window = *GetTimeForm();
        // Nothing is selected by hand here, so the test also relies on the typed keys replacing
        // the text the window opened with.
        QTest::keyClicks(Window.EditInput, QStringLiteral("1:30"));
        EXPECT_EQ(Window.NowVal, 90'000);
        EXPECT_EQ(Window.LabelPart[TfGetTime::ptMinutes]->text(), "1");
        EXPECT_TRUE(Window.EditError->toPlainText().isEmpty());
        // Selects the old entry, so that 9:00 replaces 1:30 instead of being appended to it. Nine
        // minutes are 540,000 ms against a limit of 120,000: NowVal takes the limit and a message
        // appears, but the typed text is left alone.
        QTest::keyClick(Window.EditInput, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Window.EditInput, QStringLiteral("9:00"));
        EXPECT_EQ(Window.NowVal, 2 * Minute);
        EXPECT_FALSE(Window.EditError->toPlainText().isEmpty());
        EXPECT_EQ(Window.EditInput->text(), "9:00");
        // Return accepts the window although the message is still there, and the caller receives
        // the limited value, not the typed one.
        QTest::keyClick(Window.EditInput, Qt::Key_Return);
    });
    EXPECT_TRUE(GetTime(QStringLiteral("Delay"), Value, 0, 0, 2 * Minute));
    EXPECT_EQ(Value, 2 * Minute);
}

} // namespace
