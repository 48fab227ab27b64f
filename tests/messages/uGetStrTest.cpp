// The text input window, driven through its widgets.

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "messages/uGetStr.h"

#include "support/InputWindowTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Frees the window after each test, so that settings such as the asterisk display or the length
// limit do not reach the next one.
class TextWindow : public testing::Test {
protected:
    ~TextWindow() override { FreeGetStr(); }
};

TEST_F(TextWindow, PasswordShowsAsterisksAndReturnsTheText)
{
    QString Value;
    WhenShown([&] {
        TfGetStr& Window = *GetStrForm();
        QTest::keyClicks(Window.EditInput, QStringLiteral("secret"));
        EXPECT_EQ(Window.EditInput->displayText(), "******");
        Window.ButtonOk->click();
    });
    // A length limit of 0 means no limit here: all six characters are accepted.
    EXPECT_TRUE(GetText(QStringLiteral("&Password"), Value, QString(), 0, true));
    EXPECT_EQ(Value, "secret");
}

TEST_F(TextWindow, CurAndDefPutTheirTextBackAndCancelKeepsTheValue)
{
    QString Value = QStringLiteral("current");
    WhenShown([&] {
        TfGetStr& Window = *GetStrForm();
        EXPECT_EQ(Window.windowTitle(), "Name");
        EXPECT_EQ(Window.EditInput->displayText(), "current");
        // The whole text is selected on opening, so typing would replace it.
        EXPECT_EQ(Window.EditInput->selectedText(), "current");
        EXPECT_FALSE(Window.ButtonCur->isEnabled());
        EXPECT_TRUE(Window.ButtonDef->isEnabled());
        Window.ButtonDef->click();
        EXPECT_EQ(Window.EditInput->text(), "default");
        // Cur and Def are each enabled only while the edit holds something other than their own
        // text.
        EXPECT_TRUE(Window.ButtonCur->isEnabled());
        EXPECT_FALSE(Window.ButtonDef->isEnabled());
        QTest::keyClicks(Window.EditInput, QStringLiteral("-and-more"));
        // "default" has 7 characters, so a limit of 9 leaves room for "-a" and the remaining keys
        // are ignored.
        EXPECT_EQ(Window.EditInput->text(), "default-a") << "at most MaxLength characters";
        // Escape acts as Cancel: the call returns false and Value keeps its text.
        QTest::keyClick(&Window, Qt::Key_Escape);
    });
    EXPECT_FALSE(GetText(QStringLiteral("&Name"), Value, QStringLiteral("default"), 9));
    EXPECT_EQ(Value, "current");
}

// MaxLength limits typing; a longer value given is shown and returned whole,
// and Cur and Def put theirs back whole too.
TEST_F(TextWindow, AValueLongerThanMaxLengthIsShownWhole)
{
    QString Value = QStringLiteral("a long stored value");
    WhenShown([&] {
        TfGetStr& Window = *GetStrForm();
        EXPECT_EQ(Window.EditInput->text(), "a long stored value");
        Window.ButtonDef->click();
        EXPECT_EQ(Window.EditInput->text(), "a longer default");
        Window.ButtonCur->click();
        // Drops any selection and moves to the end; with text selected, the next key would replace
        // it instead of being refused.
        QTest::keyClick(Window.EditInput, Qt::Key_End);
        QTest::keyClicks(Window.EditInput, QStringLiteral("!"));
        EXPECT_EQ(Window.EditInput->text(), "a long stored value") << "no longer than it was";
        QTest::keyClick(Window.EditInput, Qt::Key_Backspace);
        QTest::keyClicks(Window.EditInput, QStringLiteral("?!"));
        // The stored value has 19 characters against a limit of 5. Backspace leaves 18, so "?"
        // fits again and "!" is refused: the length of the text put in acts as the limit, not 5.
        EXPECT_EQ(Window.EditInput->text(), "a long stored valu?");
        Window.ButtonCur->click();
        Window.ButtonOk->click();
    });
    EXPECT_TRUE(GetText(QStringLiteral("&Name"), Value, QStringLiteral("a longer default"), 5));
    EXPECT_EQ(Value, "a long stored value");
}

} // namespace
