// The number input window, driven through its widgets.

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "messages/uGetInt.h"

#include "support/InputWindowTestSupport.h"
#include "support/OutputFormatSettings.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The input window is kept and reused between calls, so it is freed after each test to start the
// next one with a new window. Format fixes how numbers are written, on which expected texts such
// as "1000000000000" depend.
class NumberWindow : public testing::Test {
protected:
    ~NumberWindow() override { FreeGetInt(); }
    TScopedNumberFormat Format{PlainSettings()};
};

TEST_F(NumberWindow, OpensInsideTheLimitsAndReadsTypedText)
{
    // Lies above the maximum of 365, so the window opens at 365 instead.
    int32_t Value = 400;
    bool SeenOpen = false;
    // GetNumber does not return until the window is closed, so the checks are registered
    // beforehand and run during the call. The flag proves that they ran at all.
    WhenShown([&] {
        TfGetInt& Window = *GetIntForm();
        SeenOpen = true;
        EXPECT_EQ(Window.windowTitle(), "Days & nights");
        EXPECT_EQ(Window.EditInput->text(), "365");
        EXPECT_EQ(Window.LabelNow->text(), "365");
        EXPECT_EQ(Window.LabelMin->text(), "0");
        EXPECT_EQ(Window.LabelMax->text(), "365");
        EXPECT_FALSE(Window.ButtonMax->isEnabled());
        EXPECT_FALSE(Window.ButtonCur->isEnabled()) << "the current value was moved to the limit";
        EXPECT_TRUE(Window.ButtonMin->isEnabled());
        EXPECT_TRUE(Window.ButtonDef->isEnabled());
        EXPECT_TRUE(Window.EditError->toPlainText().isEmpty());
        EXPECT_EQ(Window.TrackBar->maximum(), 365);
        // A twentieth of the range, rounded up: 384 / 20 gives 19.
        EXPECT_EQ(Window.TrackBar->pageStep(), (365 + 19) / 20);

        // The selected text is replaced by what is typed.
        QTest::keyClicks(Window.EditInput, QStringLiteral("500"));
        EXPECT_EQ(Window.EditInput->text(), "500") << "the edit is not rewritten while typing";
        // Text out of range leaves the value at the limit, although the edit still shows 500.
        EXPECT_EQ(Window.NowVal, 365);
        EXPECT_FALSE(Window.EditError->toPlainText().isEmpty());
        EXPECT_TRUE(Window.EditError->toPlainText().contains(QStringLiteral("365")))
            << Window.EditError->toPlainText().toStdString();

        // Selects the rejected text so that the next keys replace it. The edit accepts an
        // expression, and 100+20 becomes 120.
        QTest::keyClick(Window.EditInput, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Window.EditInput, QStringLiteral("100+20"));
        EXPECT_TRUE(Window.EditError->toPlainText().isEmpty());
        EXPECT_EQ(Window.LabelNow->text(), "120");
        EXPECT_EQ(Window.TrackBar->value(), 120);
        EXPECT_TRUE(Window.ButtonMax->isEnabled());
        Window.ButtonOk->click();
    });
    EXPECT_TRUE(GetNumber(QStringLiteral("&Days && nights"), Value, 0, 14, 365));
    EXPECT_TRUE(SeenOpen);
    EXPECT_EQ(Value, 120);
}

TEST_F(NumberWindow, ButtonsArrowsAndCancel)
{
    int64_t Value = 10;
    WhenShown([&] {
        TfGetInt& Window = *GetIntForm();
        Window.ButtonMax->click();
        EXPECT_EQ(Window.EditInput->text(), "20");
        Window.UpDown->ButtonUp->click();
        EXPECT_EQ(Window.NowVal, 20) << "no step beyond the maximum";
        Window.UpDown->ButtonDown->click();
        EXPECT_EQ(Window.NowVal, 19);
        Window.ButtonDef->click();
        EXPECT_EQ(Window.NowVal, 15);
        EXPECT_FALSE(Window.ButtonDef->isEnabled());
        Window.ButtonCancel->click();
    });
    EXPECT_FALSE(GetNumber(QStringLiteral("Value"), Value, 5, 15, 20));
    // Cancel leaves the caller's variable alone, although the window had reached 15.
    EXPECT_EQ(Value, 10);
}

TEST_F(NumberWindow, RangeBeyond32BitsOpensWithTheSliderOnIts32BitPart)
{
    int64_t Value = 5'000'000'000;
    const int64_t Max = 1'000'000'000'000;
    TfGetInt* First = nullptr;
    WhenShown([&] {
        TfGetInt& Window = *GetIntForm();
        First = &Window;
        EXPECT_EQ(Window.LabelMax->text(), "1000000000000");
        EXPECT_EQ(Window.TrackBar->maximum(), std::numeric_limits<int32_t>::max());
        // The slider holds 32-bit values, so 5000000000 puts it at its end, 2147483647, while the
        // edit keeps the full number.
        EXPECT_EQ(Window.TrackBar->value(), std::numeric_limits<int32_t>::max());
        // Worked out from half the slider's maximum, 1073741823, which gives a step of 53687092.
        EXPECT_EQ(Window.TrackBar->pageStep(), (1073741823 + 19) / 20);
        QTest::keyClicks(Window.EditInput, QStringLiteral("999999999999"));
        Window.ButtonOk->click();
    });
    EXPECT_TRUE(GetNumber(QStringLiteral("Big"), Value, 0, 0, Max));
    EXPECT_EQ(Value, 999'999'999'999);

    // Limits in the wrong order: the maximum is raised to the minimum.
    WhenShown([&] {
        EXPECT_EQ(GetIntForm(), First) << "the window is reused";
        // With 50 as minimum and 10 as maximum, both limits become 50, and the value left from the
        // first call is brought down to it.
        EXPECT_EQ(GetIntForm()->TMaxVal, 50);
        GetIntForm()->ButtonOk->click();
    });
    EXPECT_TRUE(GetNumber(QStringLiteral("Big"), Value, 50, 0, 10));
    EXPECT_EQ(Value, 50);
}

TEST_F(NumberWindow, LiveModeAppliesEveryChangeAndCancelRestores)
{
    std::vector<int64_t> Applied;
    int32_t Value = 3;
    // Passing a function selects live mode: the call returns while the window is open and changes
    // arrive through the function. Applied is captured by reference, so it must exist as long as
    // the window can still report.
    ASSERT_TRUE(GetNumber(QStringLiteral("Live"), Value, 0, 0, 10, [&](int64_t V) { Applied.push_back(V); }));
    TfGetInt& Window = *GetIntForm();
    EXPECT_TRUE(Window.isVisible()) << "returns at once with the window open";
    EXPECT_TRUE(Window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(Window.isModal());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Window.TrackBar, Qt::Key_Right);
    // Opening reports nothing; the first entry is the first step from 3 to 4.
    EXPECT_EQ(Applied, (std::vector<int64_t>{4, 5, 6}));
    Window.ButtonCancel->click();
    // Cancel undoes the changes by applying the starting value once more.
    EXPECT_EQ(Applied, (std::vector<int64_t>{4, 5, 6, 3}));
    EXPECT_FALSE(Window.isVisible());
    EXPECT_EQ(Value, 3);

    // OK keeps what was applied last.
    Applied.clear();
    ASSERT_TRUE(GetNumber(QStringLiteral("Live"), Value, 0, 0, 10, [&](int64_t V) { Applied.push_back(V); }));
    Window.ButtonMax->click();
    Window.ButtonOk->click();
    // The single entry comes from the Max button; OK does not apply the value a second time.
    EXPECT_EQ(Applied, std::vector<int64_t>{10});
}

} // namespace
