/*
 * Tests the question and answer window by filling the phrase lists, clicking Generate and reading
 * the caption and the two lines, then checks its layout, palette and punctuation rule. PhraseLists
 * is global, with kind 0 for questions and 1 for answers, so the fixture empties it before and
 * after each test. A test must fill the lists before it calls Generate.
 */
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "core/uMain.h"
#include "core/uWords.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        FreePhraseLists();
        Window.show();
        // A fatal failure here makes GoogleTest skip the test body, so no test clicks in a window
        // that has not appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    void TearDown() override { FreePhraseLists(); }
    static void Fill(int Kind, const QStringList& Phrases)
    {
        for (const QString& Phrase : Phrases)
            PhraseLists[Kind].Append(Phrase);
    }
    void Generate() { QTest::mouseClick(Window.ButtonGenerate, Qt::LeftButton); }

    TfMain Window;
};

TEST_F(MainWindowTest, StartsWithDesignedCaptionAndEmptyLines)
{
    EXPECT_EQ(Window.windowTitle(), "Question -> Answer");
    EXPECT_TRUE(Window.EditQuestion->text().isEmpty());
    EXPECT_TRUE(Window.EditQuestion->isReadOnly());
    EXPECT_EQ(Window.ButtonGenerate->text(), "&Generate");
}

TEST_F(MainWindowTest, EmptyListMakesTheButtonDoNothing)
{
    // Kind 0 stays empty: one filled list is not enough to change anything.
    Fill(1, {"Yes"});
    Generate();
    EXPECT_EQ(Window.windowTitle(), "Question -> Answer");
    EXPECT_TRUE(Window.EditAnswer->text().isEmpty());
}

TEST_F(MainWindowTest, SinglePairGivesItsCaptionAndPunctuation)
{
    Fill(0, {"Why"});
    Fill(1, {"Yes"});
    Generate();
    EXPECT_EQ(Window.windowTitle(), "Question 1/1 -> Answer 1/1");
    EXPECT_EQ(Window.EditQuestion->text(), "Why?");
    EXPECT_EQ(Window.EditAnswer->text(), "Yes.");
}

TEST_F(MainWindowTest, CaptionCountsStayInRange)
{
    QStringList Questions, Answers;
    for (int i = 0; i < 5; ++i)
        Questions += QStringLiteral("Q%1?").arg(i);
    for (int i = 0; i < 3; ++i)
        Answers += QStringLiteral("A%1!").arg(i);
    Fill(0, Questions);
    Fill(1, Answers);
    const QRegularExpression Caption(QStringLiteral("^Question ([1-5])/5 -> Answer ([1-3])/3$"));
    // The choice may differ from press to press, so each result is checked against its own
    // caption. The caption counts from 1 and the phrases from 0: "Question 3/5" must come with
    // "Q2?". Phrases that already end in a mark get no second one.
    for (int Press = 0; Press < 20; ++Press) {
        Generate();
        const auto Match = Caption.match(Window.windowTitle());
        ASSERT_TRUE(Match.hasMatch()) << Window.windowTitle().toStdString();
        EXPECT_EQ(Window.EditQuestion->text(), QStringLiteral("Q%1?").arg(Match.captured(1).toInt() - 1));
        EXPECT_EQ(Window.EditAnswer->text(), QStringLiteral("A%1!").arg(Match.captured(2).toInt() - 1));
    }
}

TEST_F(MainWindowTest, ResizeKeepsMarginsAndFixedHeight)
{
    const int Height = Window.height();
    Window.resize(700, Height + 100);
    // A resize may take effect later, through the event loop, so the width is waited for. The
    // extra 100 in height must be refused.
    QTRY_COMPARE(Window.width(), 700);
    EXPECT_EQ(Window.height(), Height);
    EXPECT_EQ(Window.EditQuestion->geometry(), QRect(8, 8, 700 - 16, 21));
    EXPECT_EQ(Window.EditAnswer->geometry(), QRect(8, 40, 700 - 16, 21));
    // The button keeps its size and moves with the right edge: its left side is at 700 - 89 - 8 =
    // 603.
    EXPECT_EQ(Window.ButtonGenerate->geometry(), QRect(700 - 89 - 8, 70, 89, 25));
}

TEST_F(MainWindowTest, CtrlASelectsAll)
{
    Window.EditQuestion->setText("Some text");
    Window.EditQuestion->setFocus();
    QTest::keyClick(Window.EditQuestion, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Window.EditQuestion->selectedText(), "Some text");
}

TEST_F(MainWindowTest, ReadOnlyLinesShowTheButtonFaceOfThePalette)
{
    const auto BaseOf = [](const TDEdit* Edit) { return Edit->palette().color(QPalette::Base); };
    for (const TDEdit* Edit : {Window.EditQuestion, Window.EditAnswer})
        EXPECT_EQ(BaseOf(Edit), QGuiApplication::palette().color(QPalette::Button));

    const QPalette Former = QGuiApplication::palette();
    QPalette Dark = Former;
    Dark.setColor(QPalette::Button, QColor(35, 38, 41));
    // Base differs from Button, so a line that took the ordinary edit background would be noticed.
    Dark.setColor(QPalette::Base, QColor(20, 20, 20));
    QApplication::setPalette(Dark);
    EXPECT_TRUE(RunUntil([&] { return BaseOf(Window.EditQuestion) == QColor(35, 38, 41); }));
    EXPECT_EQ(BaseOf(Window.EditAnswer), QColor(35, 38, 41));
    // The palette belongs to the whole application and would otherwise carry over into later
    // tests. Widgets may take it up late, hence RunUntil.
    QApplication::setPalette(Former);
    EXPECT_TRUE(RunUntil([&] { return BaseOf(Window.EditAnswer) == Former.color(QPalette::Button); }));
}

TEST(EndsWithPunctuationTest, OnlyTheLastCodeUnitCounts)
{
    struct TCase {
        QString Text;
        bool Ended;
    };
    // A space after the mark hides it, and the full-width and inverted question marks do not count
    // as "?".
    const TCase Cases[] = {
        {"", false}, {"Why?", true}, {"Stop!", true}, {"Done.", true}, {"Why", false},
        {"Why? ", false}, {"Why;", false}, {QStringLiteral(u"Why\uFF1F"), false}, {QStringLiteral(u"Pourquoi\u00BF"), false},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(EndsWithPunctuation(Case.Text), Case.Ended) << Case.Text.toStdString();
}

} // namespace
