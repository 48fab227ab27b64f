/*
 * Plays a user at the modal message window and checks which answer the caller gets, what the queue
 * records and what the window shows. A test first queues its steps on a TWindowDriver and then
 * calls Ask, which blocks while a window is open; the driver's timer fires inside the window's
 * event loop and carries out the steps, and the result is checked once Ask has returned. The
 * message queue and the remembered answers outlive a single call, so MsgDlgTest resets them before
 * and after a test. Countdowns advance through Wait, while the driver polls in real time.
 */
#include "messages/uMsgDlg.h"

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uDTimer.h"
#include "messages/uMsg.h"
#include "values/uOutputFormat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The position of a caption in its list is what Ask returns for that button: 0 for Yes, 1 for No,
// 2 for Cancel. The & marks the accelerator key.
const QStringList YesNo = {QStringLiteral("&Yes"), QStringLiteral("&No")};
const QStringList YesNoCancel = {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")};
const QStringList OK = {QStringLiteral("OK")};

void Click(QWidget* Control) { QTest::mouseClick(Control, Qt::LeftButton); }

// Drives the modal message window from a timer, as a person would: each step
// waits until its condition holds for the shown window, then acts on it. A
// window still open at the deadline is closed, so a stuck test fails instead
// of hanging. The deadline is that safety net only: every countdown runs on
// the test clock.
class TWindowDriver {
public:
    using TCondition = std::function<bool(TfMsgDlg&)>;
    using TAction = std::function<void(TfMsgDlg&)>;

    // Has to be created before the call that opens the window, since that call blocks and the 10
    // ms timer then depends on the window's own event loop. The deadline counts from here, not
    // from the moment the window appears.
    TWindowDriver()
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
        FPoll.start(10);
        FDeadline.start();
    }
    // Steps run in the order they were added. More can be added after earlier ones have run, which
    // lets one driver serve several windows in turn.
    TWindowDriver& Then(TCondition When, TAction Do)
    {
        FSteps.push_back({std::move(When), std::move(Do)});
        return *this;
    }
    TWindowDriver& Then(TAction Do)
    {
        return Then([](TfMsgDlg&) { return true; }, std::move(Do));
    }
    // True for a driver without steps too, so a test that expects no window has to ask SawWindow
    // instead.
    bool Finished() const { return FNext == FSteps.size(); }
    // A message window was shown at some moment.
    bool SawWindow() const { return FSawWindow; }

private:
    void Poll()
    {
        TfMsgDlg* Window = ShownWindow<TfMsgDlg>();
        if (!Window)
            return;
        FSawWindow = true;
        if (FDeadline.hasExpired(60000)) {
            ADD_FAILURE() << "the message window was not driven to its end";
            Window->close();
            return;
        }
        // At most one step runs per poll, so the window can handle events before the next. FNext
        // moves on before the action starts, so an action that lets timers run cannot be entered a
        // second time by a nested poll.
        if (FNext < FSteps.size() && FSteps[FNext].When(*Window))
            FSteps[FNext++].Do(*Window);
    }

    struct TStep {
        TCondition When;
        TAction Do;
    };
    std::vector<TStep> FSteps;
    size_t FNext = 0;
    bool FSawWindow = false;
    QTimer FPoll;
    QElapsedTimer FDeadline;
};

// Every case starts from an empty queue without remembered answers. The
// countdown moves only when the test moves the clock; it starts just before
// the tick count wraps, so every countdown crosses the wrap.
class MsgDlgTest : public testing::Test {
protected:
    void SetUp() override { ResetMessageQueue(); }
    void TearDown() override { ResetMessageQueue(); }
    // Lets the window's countdown run for Milliseconds.
    void Wait(int64_t Milliseconds) { Clock.RunTimers(Milliseconds, 10); }

    TRealMessageWindow RealWindow;
    TTestClock Clock;
};

// With the program's countdown of 15 seconds.
int Ask(const QString& Text, const QStringList& Params = {}, TMessageLevel Level = mlConfirmation,
        const QStringList& Buttons = YesNo)
{
    // Fifteen seconds is the number the countdown tests reckon with. The result is the position of
    // the pressed button, or -1 when the window goes away without an answer.
    return MsgDlgEx(Text, Params, false, Level, Buttons, 15);
}

class MsgDlgClickTest : public MsgDlgTest, public testing::WithParamInterface<int> {};

TEST_P(MsgDlgClickTest, ClickReturnsThatButtonsPosition)
{
    const int Chosen = GetParam();
    TWindowDriver Driver;
    Driver.Then([&](TfMsgDlg& Window) {
        EXPECT_EQ(Window.windowTitle(), "Confirmation");
        EXPECT_EQ(Window.EditIndex->text(), "1");
        EXPECT_EQ(Window.PanelCount->text(), "1");
        EXPECT_FALSE(Window.Image->pixmap().isNull());
        EXPECT_EQ(Window.MemoMsg->toPlainText(), "Delete 'a.txt' from 'Box'?");
        // A failing ASSERT leaves this lambda, not the test. The click is then skipped and the
        // driver's deadline closes the window.
        ASSERT_EQ(Window.AnswerButtons().size(), 3u);
        // Every button gets an accelerator of its own; "C" is "&Close Program"'s.
        EXPECT_EQ(Window.AnswerButtons()[2]->text(), "C&ancel");
        Click(Window.AnswerButtons()[size_t(Chosen)]);
    });
    EXPECT_EQ(Ask(QStringLiteral("Delete %1 from %2?"), {"a.txt", "Box"}, mlConfirmation, YesNoCancel), Chosen);
    EXPECT_TRUE(Driver.Finished());
    ASSERT_EQ(MessageQueue().size(), 1u);
    EXPECT_EQ(MessageQueue()[0].Res, Chosen);
}

INSTANTIATE_TEST_SUITE_P(EachButton, MsgDlgClickTest, testing::Values(0, 1, 2));

TEST_F(MsgDlgTest, CreationTimeFollowsTheUsersDateAndTimeFormat)
{
    const TValueAt<TNumberFormatSettings> Kept(NumberFormatSettings);
    NumberFormatSettings.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    NumberFormatSettings.LongTimeFormat = QStringLiteral("H.mm.ss");
    TWindowDriver Driver;
    Driver.Then([](TfMsgDlg& Window) {
        // At midnight the time is left out.
        const QRegularExpression Expected(QStringLiteral(R"(^\d\d\.\d\d\.\d{4}( \d{1,2}\.\d\d\.\d\d)?$)"));
        EXPECT_TRUE(Expected.match(Window.PanelCreated->text()).hasMatch()) << Window.PanelCreated->text().toStdString();
        Click(Window.AnswerButtons()[0]);
    });
    Ask(QStringLiteral("When?"), {}, mlInformation, OK);
    EXPECT_TRUE(Driver.Finished());
}

TEST_F(MsgDlgTest, ParametersAreQuotedAndBoldInTheirOwnColours)
{
    TWindowDriver Driver;
    QTextCharFormat Text, First, Second, Quote;
    Driver.Then([&](TfMsgDlg& Window) {
        QTextCursor Cursor(Window.MemoMsg->document());
        // charFormat() gives the format of the character before the cursor, so reading the
        // character at Position needs the cursor at Position + 1. For the first character the
        // cursor stands at 1.
        const auto FormatAt = [&](int Position) {
            Cursor.setPosition(Position + 1);
            return Cursor.charFormat();
        };
        const QString Shown = Window.MemoMsg->toPlainText();
        // %3 has no parameter and the % after 50 has no number, so both stay as written; %1 occurs
        // twice and is filled in twice.
        EXPECT_EQ(Shown, "Copy 'one' to 'two', 50% done, %3 left, again 'one'");
        Text = FormatAt(0);
        Quote = FormatAt(int(Shown.indexOf(u'\'')));
        // The last match is the repeated %1 at the end, so its second use must be bold as well.
        First = FormatAt(int(Shown.lastIndexOf(QStringLiteral("one"))));
        Second = FormatAt(int(Shown.indexOf(QStringLiteral("two"))));
        Click(Window.AnswerButtons()[0]);
    });
    Ask(QStringLiteral("Copy %1 to %2, 50% done, %3 left, again %1"), {"one", "two"}, mlWarning, OK);
    EXPECT_TRUE(Driver.Finished());
    EXPECT_EQ(Text.fontWeight(), QFont::Normal);
    EXPECT_EQ(Quote.fontWeight(), QFont::Normal);
    EXPECT_EQ(First.fontWeight(), QFont::Bold);
    EXPECT_EQ(Second.fontWeight(), QFont::Bold);
    EXPECT_NE(First.foreground().color(), Second.foreground().color());
}

TEST_F(MsgDlgTest, NoInteractionClosesTheWindowAfterTheCountdown)
{
    TWindowDriver Driver;
    Driver.Then([this](TfMsgDlg& Window) {
        EXPECT_EQ(Window.PanelTimeLeft->text(), "0:14");
        // Half a second short of the 15: the window must still be up and show 0:01, not 0:00.
        Wait(14'500);
        EXPECT_TRUE(Window.isVisible());
        EXPECT_EQ(Window.PanelTimeLeft->text(), "0:01");
        // The tick at 15 seconds closes it, not the one after.
        Wait(500);
        EXPECT_FALSE(Window.isVisible());
    });
    EXPECT_EQ(Ask(QStringLiteral("Anybody there?")), -1);
    EXPECT_TRUE(Driver.Finished());
    ASSERT_EQ(MessageQueue().size(), 1u);
    EXPECT_EQ(MessageQueue()[0].Res, -1);
}

TEST_F(MsgDlgTest, MovingTheMouseRestartsTheCountdown)
{
    TWindowDriver Driver;
    Driver.Then([this](TfMsgDlg& Window) {
        Wait(10'000);
        EXPECT_EQ(Window.PanelTimeLeft->text(), "0:05");
        // Built by hand with no button held, and sent to the viewport of the text, so a plain move
        // over a child widget has to count as activity in the whole window.
        QMouseEvent Move(QEvent::MouseMove, QPointF(5, 5), Window.MemoMsg->viewport()->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Window.MemoMsg->viewport(), &Move);
        EXPECT_EQ(Window.PanelTimeLeft->text(), "0:14");
        // Past the end of the first countdown.
        Wait(10'000);
        // This is 20 s after opening, 5 s beyond the first countdown, but just 10 s into the one
        // restarted by the move.
        EXPECT_TRUE(Window.isVisible());
        Click(Window.AnswerButtons()[1]);
    });
    EXPECT_EQ(Ask(QStringLiteral("Still there?")), 1);
    EXPECT_TRUE(Driver.Finished());
}

TEST_F(MsgDlgTest, ClickOnTheBackgroundKeepsTheWindowOpen)
{
    TWindowDriver Driver;
    Driver.Then([this](TfMsgDlg& Window) {
        EXPECT_FALSE(Window.PanelTimeLeft->text().isEmpty());
        // The point (3, 3) lies in the margin near the corner, so the click reaches the window
        // itself and no button.
        QTest::mouseClick(&Window, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_TRUE(Window.PanelTimeLeft->text().isEmpty());
        Wait(60'000);
        EXPECT_TRUE(Window.isVisible());
        Click(Window.AnswerButtons()[0]);
    });
    EXPECT_EQ(Ask(QStringLiteral("Keep me")), 0);
    EXPECT_TRUE(Driver.Finished());
}

TEST_F(MsgDlgTest, AKeyPressStopsTheCountdownAsAClickDoes)
{
    struct TCase {
        const char* Name;
        // A function rather than a pointer, because the table is filled before the window with its
        // widgets exists.
        std::function<QWidget*(TfMsgDlg&)> Target;
        Qt::Key Key;
    };
    const TCase Cases[] = {
        {"Tab on the first answer", [](TfMsgDlg& W) { return static_cast<QWidget*>(W.AnswerButtons()[0]); }, Qt::Key_Tab},
        {"a digit in the index", [](TfMsgDlg& W) { return static_cast<QWidget*>(W.EditIndex); }, Qt::Key_1},
        {"an arrow in the text", [](TfMsgDlg& W) { return static_cast<QWidget*>(W.MemoMsg); }, Qt::Key_Down},
    };
    for (const TCase& Case : Cases) {
        // SetUp runs once for the whole test, so the queue has to be emptied between the cases
        // here.
        ResetMessageQueue();
        TWindowDriver Driver;
        Driver.Then([&](TfMsgDlg& Window) {
            QWidget* Target = Case.Target(Window);
            Target->setFocus();
            QTest::keyClick(Target, Case.Key);
            EXPECT_TRUE(Window.PanelTimeLeft->text().isEmpty()) << Case.Name;
            Wait(60'000);
            EXPECT_TRUE(Window.isVisible()) << Case.Name;
            Click(Window.AnswerButtons()[0]);
        });
        EXPECT_EQ(Ask(QStringLiteral("Typing")), 0) << Case.Name;
        EXPECT_TRUE(Driver.Finished()) << Case.Name;
    }
}

TEST_F(MsgDlgTest, EnterPressesTheFocusedButton)
{
    TWindowDriver Driver;
    Driver.Then([](TfMsgDlg& Window) {
        // The toggle takes Enter itself and the message stays.
        Window.ButtonAll->setFocus();
        QTest::keyClick(Window.ButtonAll, Qt::Key_Return);
        EXPECT_TRUE(Window.ButtonAll->Down());
        EXPECT_TRUE(Window.isVisible());
        Window.AnswerButtons()[2]->setFocus();
        // Key_Enter is the keypad's key and Key_Return the one of the main block; between them the
        // two steps cover both.
        QTest::keyClick(Window.AnswerButtons()[2], Qt::Key_Enter);
    });
    EXPECT_EQ(Ask(QStringLiteral("Which?"), {}, mlConfirmation, YesNoCancel), 2);
    EXPECT_TRUE(Driver.Finished());
}

TEST_F(MsgDlgTest, UseAnswerForAllAnswersLaterEqualMessagesWithoutWindow)
{
    {
        TWindowDriver Driver;
        Driver.Then([](TfMsgDlg& Window) {
            Click(Window.ButtonAll);
            Click(Window.AnswerButtons()[0]);
        });
        EXPECT_EQ(Ask(QStringLiteral("Overwrite %1?"), {"a"}), 0);
    }
    {
        TWindowDriver Driver;
        // The parameter is b instead of a, and still the earlier answer 0 applies: the text is
        // compared before its placeholders are filled in.
        EXPECT_EQ(Ask(QStringLiteral("Overwrite %1?"), {"b"}), 0);
        EXPECT_FALSE(Driver.SawWindow());
    }
    // Another text, or another level, is asked again.
    for (TMessageLevel Level : {mlConfirmation, mlWarning}) {
        TWindowDriver Driver;
        Driver.Then([](TfMsgDlg& Window) { Click(Window.AnswerButtons()[1]); });
        // Changes one thing at a time: the confirmation gets another text, while the warning keeps
        // the text and differs in its level.
        const QString Text = Level == mlWarning ? QStringLiteral("Overwrite %1?") : QStringLiteral("Remove %1?");
        EXPECT_EQ(Ask(Text, {"c"}, Level), 1);
        EXPECT_TRUE(Driver.Finished());
    }
    // Four messages were raised, but the one answered without a window is not queued: the first
    // question, the Remove question and the warning make 3.
    EXPECT_EQ(MessageQueue().size(), 3u);
}

TEST_F(MsgDlgTest, ShiftTurnsUseAnswerForAllIntoNeverShow)
{
    TWindowDriver Driver;
    Driver.Then([](TfMsgDlg& Window) {
        EXPECT_EQ(Window.ButtonAll->text(), "&Use Answer for All");
        EXPECT_EQ(Window.ButtonExit->text(), "&Close Program");
        QTest::keyPress(Window.AnswerButtons()[0], Qt::Key_Shift, Qt::ShiftModifier);
        // With accelerators of their own ("N" is "&No"'s).
        EXPECT_EQ(Window.ButtonAll->text(), "Never &Show");
        EXPECT_EQ(Window.ButtonExit->text(), "&Terminate");
        Click(Window.ButtonAll);
        Click(Window.AnswerButtons()[0]);
    });
    EXPECT_EQ(Ask(QStringLiteral("Continue?")), 0);
    EXPECT_TRUE(Driver.Finished());

    TWindowDriver Silent;
    // Text, level and buttons all differ from the first question, yet nothing is shown. The result
    // is -1, and it is -1 for the repeated question as well, although its first answer was 0.
    EXPECT_EQ(Ask(QStringLiteral("Something else"), {}, mlError, OK), -1);
    EXPECT_EQ(Ask(QStringLiteral("Continue?")), -1);
    EXPECT_FALSE(Silent.SawWindow());
    // Silenced messages are queued, unlike one settled by a remembered answer, so all three count.
    EXPECT_EQ(MessageQueue().size(), 3u);
}

TEST_F(MsgDlgTest, ShiftReleaseRestoresTheCaptions)
{
    TWindowDriver Driver;
    Driver.Then([](TfMsgDlg& Window) {
        QTest::keyPress(&Window, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyRelease(&Window, Qt::Key_Shift);
        EXPECT_EQ(Window.ButtonAll->text(), "&Use Answer for All");
        EXPECT_EQ(Window.ButtonExit->text(), "&Close Program");
        // Without Shift the remembered answer is for equal messages only.
        Click(Window.ButtonAll);
        Click(Window.AnswerButtons()[1]);
    });
    EXPECT_EQ(Ask(QStringLiteral("Continue?")), 1);
    EXPECT_EQ(MessageQueue()[0].Ignore, iaSame);
}

TEST_F(MsgDlgTest, MessageRaisedWhileOpenIsQueuedAndShownAfterTheAnswer)
{
    int Nested = 0;
    TWindowDriver Driver;
    Driver
        .Then([&](TfMsgDlg& Window) {
            // Called while the window is open, this returns -1 at once and just queues the
            // message. If it waited for an answer, the click below would not be reached.
            Nested = Ask(QStringLiteral("Disk almost full"), {}, mlInformation, OK);
            EXPECT_EQ(MessageQueue().size(), 2u);
            EXPECT_EQ(Window.EditIndex->text(), "1");
            EXPECT_EQ(Window.PanelCount->text(), "1");
            Click(Window.AnswerButtons()[1]);
        })
        .Then([](TfMsgDlg& Window) {
            // This step runs at a later poll. By then the window must have moved on to index 1,
            // since the answer to the first message does not end the showing while another message
            // waits.
            EXPECT_EQ(Window.ActItem(), 1);
            EXPECT_EQ(Window.EditIndex->text(), "2");
            EXPECT_EQ(Window.windowTitle(), "Information");
            EXPECT_EQ(Window.MemoMsg->toPlainText(), "Disk almost full");
            Click(Window.AnswerButtons()[0]);
        });
    // The caller gets the answer to its own message, not to the one shown last.
    EXPECT_EQ(Ask(QStringLiteral("Save first?")), 1);
    EXPECT_TRUE(Driver.Finished());
    EXPECT_EQ(Nested, -1);
    ASSERT_EQ(MessageQueue().size(), 2u);
    // The late answer is recorded here even though the caller of that message already got -1.
    EXPECT_EQ(MessageQueue()[1].Res, 0);
}

// Its caller has gone: answering a later message must not bring it back,
// but the history keeps it.
TEST_F(MsgDlgTest, AMessageLeftWithoutAnswerIsNotShownAgain)
{
    struct TCase {
        const char* Ending;
        std::function<void(TfMsgDlg&)> Leave;
    } const Cases[] = {
        {"timed out", [this](TfMsgDlg&) { Wait(16'000); }},
        {"closed", [](TfMsgDlg& Window) { Window.close(); }},
    };
    for (const TCase& Case : Cases) {
        ResetMessageQueue();
        TWindowDriver First;
        First.Then(Case.Leave);
        EXPECT_EQ(Ask(QStringLiteral("Anybody there?")), -1);
        EXPECT_TRUE(First.Finished()) << Case.Ending;

        bool CameBack = false;
        TWindowDriver Second;
        // The second step must not run; it is there to record a message that comes back and to
        // close the window, so that Ask returns. Finished() would be false here and is not
        // checked.
        Second
            .Then([](TfMsgDlg& Window) {
                EXPECT_EQ(Window.ActItem(), 1);
                Click(Window.AnswerButtons()[0]);
            })
            .Then([&](TfMsgDlg& Window) {
                CameBack = true;
                Window.close();
            });
        EXPECT_EQ(Ask(QStringLiteral("Save first?")), 0);
        EXPECT_FALSE(CameBack) << Case.Ending;
        ASSERT_EQ(MessageQueue().size(), 2u);
        EXPECT_EQ(MessageQueue()[0].Res, -1);
        EXPECT_TRUE(MessageQueue()[0].Dismissed);
    }
}

// One filling for both: what the log says is what the window shows.
TEST_F(MsgDlgTest, TheLogAndTheWindowFillPlaceholdersAlike)
{
    QStringList Logged;
    // The hook keeps a reference to Logged, so it has to be taken out again before the test ends.
    SetMsgLogHook([&](const QString& Line, TMessageLevel) { Logged += Line; });
    // With ten values, %10 could be misread as %1 followed by a zero: it has to give 'j', not
    // 'a'0. In (%2%) the closing % is plain text.
    const QStringList Params = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    QString Shown;
    TWindowDriver Driver;
    Driver.Then([&](TfMsgDlg& Window) {
        Shown = Window.MemoMsg->toPlainText();
        Click(Window.AnswerButtons()[0]);
    });
    ErrorMsg(QStringLiteral("Copied %1 to %10 (%2%)"), Params);
    SetMsgLogHook(nullptr);
    EXPECT_TRUE(Driver.Finished());
    EXPECT_EQ(Shown, "Copied 'a' to 'j' ('b'%)");
    EXPECT_EQ(Logged, QStringList{Shown});
}

TEST_F(MsgDlgTest, PagingShowsAnsweredMessagesPressedAndDisabled)
{
    TWindowDriver First;
    First.Then([](TfMsgDlg& Window) { Click(Window.AnswerButtons()[1]); });
    ASSERT_EQ(Ask(QStringLiteral("First?"), {}, mlConfirmation, YesNoCancel), 1);

    TWindowDriver Driver;
    Driver.Then([](TfMsgDlg& Window) {
        EXPECT_EQ(Window.EditIndex->text(), "2");
        Click(Window.ButtonLeft);
        EXPECT_EQ(Window.MemoMsg->toPlainText(), "First?");
        // Used for the first message alone. After paging on, the buttons are fetched again, since
        // the second message has one button instead of three.
        const auto& Buttons = Window.AnswerButtons();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(Buttons[i]->isEnabled()) << i;
            EXPECT_EQ(Buttons[i]->Down(), i == 1) << i;
        }
        EXPECT_FALSE(Window.ButtonAll->isEnabled());
        Click(Window.ButtonLeft); // there is no earlier one
        EXPECT_EQ(Window.ActItem(), 0);

        Click(Window.ButtonRight);
        EXPECT_EQ(Window.MemoMsg->toPlainText(), "Second");
        EXPECT_TRUE(Window.AnswerButtons()[0]->isEnabled());
        EXPECT_FALSE(Window.AnswerButtons()[0]->Down());
        EXPECT_TRUE(Window.ButtonAll->isEnabled());

        // A typed number pages too; a number out of range or an emptied
        // field keeps the shown message.
        Window.EditIndex->setText(QStringLiteral("1"));
        EXPECT_EQ(Window.ActItem(), 0);
        // With two messages, 0 and 3 are the nearest numbers out of range.
        for (const char* Typed : {"0", "3", "x", ""}) {
            Window.EditIndex->setText(QString::fromLatin1(Typed));
            EXPECT_EQ(Window.ActItem(), 0) << Typed;
        }
        // The number is read like every typed number, expressions included.
        Window.EditIndex->setText(QStringLiteral("3-1"));
        // 3-1 is 2, the second message, which has index 1.
        EXPECT_EQ(Window.ActItem(), 1);
        Click(Window.AnswerButtons()[0]);
    });
    EXPECT_EQ(Ask(QStringLiteral("Second"), {}, mlWarning, OK), 0);
    EXPECT_TRUE(Driver.Finished());
}

TEST_F(MsgDlgTest, LongTextGetsAScrollBarWithinTheWorkArea)
{
    QStringList Lines;
    for (int i = 1; i <= 300; ++i)
        Lines += QStringLiteral("Line %1 of a long report").arg(i);
    TWindowDriver Driver;
    int ShortWidth = 0;
    Driver.Then([&](TfMsgDlg& Window) {
        EXPECT_EQ(Window.MemoMsg->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        ShortWidth = Window.width();
        Click(Window.AnswerButtons()[0]);
    });
    Ask(QStringLiteral("Line 1 of a long report"), {}, mlInformation, OK);
    // Added after the first window has gone; it becomes the next step, and Finished() is false
    // until it has run.
    Driver.Then([&](TfMsgDlg& Window) {
        const QRect WorkArea = Window.screen()->availableGeometry();
        EXPECT_LE(Window.frameGeometry().height(), WorkArea.height());
        EXPECT_LE(Window.frameGeometry().width(), WorkArea.width());
        EXPECT_EQ(Window.MemoMsg->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_GT(Window.MemoMsg->verticalScrollBar()->maximum(), 0);
        EXPECT_GE(Window.width(), ShortWidth + 20);
        Click(Window.AnswerButtons()[0]);
    });
    Ask(Lines.join(u'\n'), {}, mlInformation, OK);
    EXPECT_TRUE(Driver.Finished());
}

TEST_F(MsgDlgTest, ShowMessagesListsTheQueueOrSaysThereIsNone)
{
    TWindowDriver Empty;
    Empty.Then([](TfMsgDlg& Window) {
        EXPECT_EQ(Window.MemoMsg->toPlainText(), "No message found.");
        EXPECT_EQ(Window.windowTitle(), "Information");
        Click(Window.AnswerButtons()[0]);
    });
    ShowMessages();
    EXPECT_TRUE(Empty.Finished());

    // Messages that were never shown are in the list as well.
    TWindowDriver Never;
    Never.Then([](TfMsgDlg& Window) {
        // Shift turns the toggle into the one that silences later messages, so Hidden below is
        // queued without a window.
        QTest::keyPress(&Window, Qt::Key_Shift, Qt::ShiftModifier);
        Click(Window.ButtonAll);
        Click(Window.AnswerButtons()[0]);
    });
    Ask(QStringLiteral("Go on?"));
    Ask(QStringLiteral("Hidden"), {}, mlWarning, OK);

    TWindowDriver List;
    List.Then([](TfMsgDlg& Window) {
        // The notice that there was no message is queued itself: with the two messages raised
        // after it that makes 3. The list opens at the newest.
        EXPECT_EQ(Window.PanelCount->text(), "3");
        EXPECT_EQ(Window.MemoMsg->toPlainText(), "Hidden");
        Window.close();
    });
    ShowMessages();
    EXPECT_TRUE(List.Finished());
}

// Once every message is answered its buttons are greyed: the keys of every
// window still close it.
TEST_F(MsgDlgTest, EscapeAndReturnCloseTheListOfAnsweredMessages)
{
    // Answering the notice leaves one answered message in the queue, so the calls in the loop list
    // it instead of raising a new notice.
    TWindowDriver Empty;
    Empty.Then([](TfMsgDlg& Window) { Click(Window.AnswerButtons()[0]); });
    ShowMessages();
    for (const Qt::Key Key : {Qt::Key_Escape, Qt::Key_Return}) {
        TWindowDriver List;
        List.Then([Key](TfMsgDlg& Window) {
            EXPECT_FALSE(Window.AnswerButtons()[0]->isEnabled());
            QTest::keyClick(&Window, Key);
            EXPECT_FALSE(Window.isVisible()) << QTest::toString(Key);
        });
        ShowMessages();
        EXPECT_TRUE(List.Finished());
    }
}

TEST_F(MsgDlgTest, CloseProgramClosesTheMainWindowInTheNormalWay)
{
    TDForm MainWindow;
    MainWindow.show();
    int Result = 0;
    TWindowDriver Driver;
    Driver.Then([](TfMsgDlg& Window) { Click(Window.ButtonExit); });
    // Asked from inside a running event loop, as in the program.
    QEventLoop Loop;
    // The timer fires once exec() is running. Calling Ask and quit() directly would come too
    // early, since quit() has no effect on a loop that has not started.
    QTimer::singleShot(0, &Loop, [&] {
        Result = Ask(QStringLiteral("Quit?"));
        Loop.quit();
    });
    Loop.exec();
    EXPECT_TRUE(Driver.Finished());
    EXPECT_EQ(Result, -1);
    EXPECT_FALSE(MainWindow.isVisible());
}

TEST_F(MsgDlgTest, ShiftTerminateEndsTheProcessWithExitCode1)
{
    // In this style the test program is started anew for the death test, so the statement does not
    // run in a fork of a process that may already have several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The steps run in the child process; the parent checks its exit code, and the empty pattern
    // accepts any error output. Should Ask return, the check fails because the process did not
    // end.
    EXPECT_EXIT(
        {
            TWindowDriver Driver;
            Driver.Then([](TfMsgDlg& Window) {
                QTest::keyPress(&Window, Qt::Key_Shift, Qt::ShiftModifier);
                Click(Window.ButtonExit);
            });
            Ask(QStringLiteral("Stop now?"));
        },
        testing::ExitedWithCode(1), "");
}

TEST_F(MsgDlgTest, AnswerHookReplacesTheWindow)
{
    SetMsgDlgAnswerHook([](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        return int(Buttons.indexOf(QStringLiteral("&No")));
    });
    TWindowDriver Driver;
    // The hook answers with the position of No, which is 1, and MsgDlg turns that back into the
    // second of the three values it was given, mbNo.
    EXPECT_EQ(MsgDlg(QStringLiteral("Hooked?"), mlConfirmation, {mbYes, mbNo, mbCancel}), mbNo);
    InstallUnexpectedMessageHook();
    EXPECT_FALSE(Driver.SawWindow());
}

} // namespace
