#include "messages/uNewThread.h"

#include "controls/uDButton.h"
#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TfMsgDlg* ShownWindow()
{
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Dialog = qobject_cast<TfMsgDlg*>(Window); Dialog && Dialog->isVisible())
            return Dialog;
    return nullptr;
}

class NewThreadTest : public testing::Test {
protected:
    void SetUp() override { ResetMessageQueue(); }
    void TearDown() override { ResetMessageQueue(); }

    TRealMessageWindow RealWindow;
};

TEST_F(NewThreadTest, RunsTheProcedureOnItsOwnThreadAndFreesItself)
{
    std::atomic<QThread*> Ran = nullptr;
    QPointer<QThread> Thread;
    RunInNewThread([&](QThread* ANewThread) {
        Ran = QThread::currentThread();
        Thread = ANewThread;
    });
    ASSERT_TRUE(RunUntil([&] { return Ran != nullptr; }));
    EXPECT_NE(Ran.load(), QThread::currentThread());
    EXPECT_TRUE(RunUntil([&] { return Thread.isNull(); }));
}

TEST_F(NewThreadTest, FrameworkExceptionOfTheProcedureIsLoggedNotFatal)
{
    std::atomic<bool> Started = false;
    QPointer<QThread> Thread;
    RunInNewThread([&](QThread* ANewThread) {
        Thread = ANewThread;
        Started = true;
        throw Exception(QStringLiteral("download failed"));
    });
    ASSERT_TRUE(RunUntil([&] { return Started.load(); }));
    EXPECT_TRUE(RunUntil([&] { return Thread.isNull(); }));
}

TEST_F(NewThreadTest, WorkersQuestionIsAnsweredInTheGuiThread)
{
    std::atomic<bool> Done = false;
    TDlgBtn Answer = mbOK;
    QThread* WindowThread = nullptr;
    QTimer Driver;
    QObject::connect(&Driver, &QTimer::timeout, [&] {
        if (TfMsgDlg* Window = ShownWindow()) {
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
    EXPECT_EQ(MessageQueue()[0].Res, 1);
}

} // namespace
