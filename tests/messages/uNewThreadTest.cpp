/*
 * Runs procedures on new threads and checks what comes back to the test's thread: that the thread
 * object frees itself, that an exception ends up in the log, and that a question asked by a worker
 * is answered in the GUI thread. The procedures capture the test's locals by reference, so each
 * test waits with RunUntil for a sign from the worker before it reads results.
 */
#include "messages/uNewThread.h"

#include "controls/uDButton.h"
#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The question's countdown stands still: only the click answers it.
class NewThreadTest : public testing::Test {
protected:
    // The queue outlives a single test, and the last test counts its entries, so it is emptied on
    // both sides.
    void SetUp() override { ResetMessageQueue(); }
    void TearDown() override { ResetMessageQueue(); }

    TRealMessageWindow RealWindow;
    TTestClock Clock;
};

// Tells, through the thread's own signal, when the thread object is freed;
// nothing of the worker is read while it may still change it.
class TThreadFreed {
public:
    // Called by the procedure, while its thread surely lives.
    void Watch(QThread* Thread)
    {
        // The receiver lives in the test's thread, so a signal emitted by another thread is queued
        // and needs the test's event loop to arrive. Being the connection's context, it also cuts
        // the connection when it is destroyed.
        QObject::connect(Thread, &QObject::destroyed, &FReceiver, [this] { FFreed = true; });
    }
    bool Freed() const { return FFreed; }

private:
    QObject FReceiver;
    std::atomic<bool> FFreed = false;
};

TEST_F(NewThreadTest, RunsTheProcedureOnItsOwnThreadAndFreesItself)
{
    std::atomic<QThread*> Ran = nullptr;
    TThreadFreed Thread;
    RunInNewThread([&](QThread* ANewThread) {
        // Watching comes first, while the thread object still exists; after the procedure returns,
        // the pointer may already be dangling.
        Thread.Watch(ANewThread);
        Ran = QThread::currentThread();
    });
    ASSERT_TRUE(RunUntil([&] { return Ran != nullptr; }));
    EXPECT_NE(Ran.load(), QThread::currentThread());
    EXPECT_TRUE(RunUntil([&] { return Thread.Freed(); }));
}

TEST_F(NewThreadTest, FrameworkExceptionOfTheProcedureIsLoggedNotFatal)
{
    const TTestMainLog Log;
    TThreadFreed Thread;
    RunInNewThread([&](QThread* ANewThread) {
        // Must stand before the throw, or nothing would ever report the thread as freed.
        Thread.Watch(ANewThread);
        throw Exception(QStringLiteral("download failed"));
    });
    // Waiting for the end of the thread ensures that the exception has been handled before the log
    // is read.
    ASSERT_TRUE(RunUntil([&] { return Thread.Freed(); }));
    EXPECT_TRUE(Log.Entries().contains("F\tdownload failed in class 'TNewThread'")) << qPrintable(Log.Entries().join(u'\n'));
}

TEST_F(NewThreadTest, WorkersQuestionIsAnsweredInTheGuiThread)
{
    std::atomic<bool> Done = false;
    // Starts as a button the question does not offer, so mbNo can only come from the click. The
    // plain variable is readable once Done is seen, because the worker writes it before that
    // atomic flag.
    TDlgBtn Answer = mbOK;
    QThread* WindowThread = nullptr;
    QTimer Driver;
    // The worker waits inside Confirmation while this thread runs its event loop, so the timer
    // looks for the window every 10 ms and clicks the second button, "No".
    QObject::connect(&Driver, &QTimer::timeout, [&] {
        if (TfMsgDlg* Window = ShownWindow<TfMsgDlg>()) {
            WindowThread = Window->thread();
            QTest::mouseClick(Window->AnswerButtons()[1], Qt::LeftButton);
        }
    });
    Driver.start(10);
    RunInNewThread([&](QThread*) {
        Answer = Confirmation(QStringLiteral("Download the new version?"), {mbYes, mbNo});
        Done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return Done.load(); }));
    EXPECT_EQ(Answer, mbNo);
    EXPECT_EQ(WindowThread, QApplication::instance()->thread());
    ASSERT_EQ(MessageQueue().size(), 1u);
    // Res is the position of the clicked button among those offered, not the value of mbNo.
    EXPECT_EQ(MessageQueue()[0].Res, 1);
}

} // namespace
