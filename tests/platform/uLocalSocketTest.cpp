#include "platform/uLocalSocket.h"

#include "support/RawLocalClient.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr char Acknowledgement = '\x06';

class LocalSocketTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Listener.Listen(Path), 0); }

    TTestFolder Folder;
    const QString Path = Folder.File(QStringLiteral("hand-over.socket"));
    TLocalListener Listener;
};

bool WaitReadable(int Handle)
{
    pollfd Poll = {Handle, POLLIN, 0};
    return poll(&Poll, 1, 20000) == 1;
}

// Takes one connection and reads its whole message, answering or not; empty
// when anything failed.
QByteArray Serve(TLocalListener& Listener, bool Answers)
{
    if (!WaitReadable(Listener.Handle()))
        return {};
    const std::unique_ptr<TLocalConnection> Connection = Listener.Accept();
    if (!Connection)
        return {};
    TLocalConnection::TState State;
    while ((State = Connection->Read()) == TLocalConnection::csReading)
        if (!WaitReadable(Connection->Handle()))
            return {};
    if (State != TLocalConnection::csComplete || (Answers && !Connection->Answer(Acknowledgement)))
        return {};
    return Connection->Message();
}

TEST_F(LocalSocketTest, SocketFileIsTheUsersAloneAndGoesWithTheListener)
{
    // Whatever the umask lets through.
    const mode_t Umask = umask(0);
    TLocalListener Open;
    const int Error = Open.Listen(Folder.File(QStringLiteral("open.socket")));
    umask(Umask);
    ASSERT_EQ(Error, 0);
    struct stat Status;
    ASSERT_EQ(stat(QFile::encodeName(Folder.File(QStringLiteral("open.socket"))).constData(), &Status), 0);
    EXPECT_TRUE(S_ISSOCK(Status.st_mode));
    EXPECT_EQ(Status.st_mode & 07777, 0600u);

    EXPECT_EQ(TLocalListener().Listen(Path), EADDRINUSE); // a file in the way is not replaced
    EXPECT_EQ(TLocalListener().Listen(Folder.File(QString(120, u'x'))), ENAMETOOLONG);
    Listener.Close();
    EXPECT_FALSE(QFile::exists(Path));
}

// What a peer sends, step by step (an empty step: the peer closes), and what
// the connection makes of it after each step.
TEST_F(LocalSocketTest, ConnectionTakesOnlyAWholeMessageWithinTheLimit)
{
    using enum TLocalConnection::TState;
    struct TStep {
        QByteArray Bytes;
        TLocalConnection::TState After;
    };
    const QByteArray Closes;
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
        QByteArray Message;
    } Cases[] = {
        {"in pieces, header split", {{QByteArray(2, '\0'), csReading}, {QByteArray("\0\x05" "ab", 4), csReading}, {"cde", csComplete}}, "abcde"},
        {"empty", {{LengthHeader(0), csComplete}}, ""},
        {"bytes beyond the message stay unread", {{LengthHeader(3) + "abcXYZ", csComplete}}, "abc"},
        {"part of the header, then closed", {{QByteArray(2, '\0'), csReading}, {Closes, csBroken}}, {}},
        {"part of the text, then closed", {{LengthHeader(5) + "ab", csReading}, {Closes, csBroken}}, {}},
        {"length beyond the limit", {{LengthHeader(LocalMessageLimit + 1), csBroken}}, {}},
        {"largest length", {{LengthHeader(0xFFFFFFFF) + "abc", csBroken}}, {}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TRawLocalClient Client(Path);
        ASSERT_TRUE(Client.Connected());
        // A local peer's connection and bytes are there as soon as its calls
        // return.
        const std::unique_ptr<TLocalConnection> Connection = Listener.Accept();
        ASSERT_NE(Connection, nullptr);
        for (const TStep& Step : Case.Steps) {
            if (Step.Bytes.isNull())
                Client.Close();
            else
                ASSERT_TRUE(Client.Send(Step.Bytes));
            ASSERT_EQ(Connection->Read(), Step.After);
        }
        if (Case.Steps.back().After == csComplete) {
            EXPECT_EQ(Connection->Message(), Case.Message);
            EXPECT_TRUE(Connection->Answer(Acknowledgement));
            EXPECT_EQ(Client.ReceiveByte(), Acknowledgement);
        }
    }
    EXPECT_EQ(Listener.Accept(), nullptr); // none waits
}

// Far more than the socket's buffers hold, so both sides go in several calls.
TEST_F(LocalSocketTest, ExchangeSendsTheWholeMessageAndGetsTheAnswer)
{
    QByteArray Message(3 << 18, '\0');
    for (qsizetype i = 0; i < Message.size(); ++i)
        Message[i] = char(i * 7 + i / 1000);
    for (const bool Answers : {true, false}) {
        SCOPED_TRACE(Answers);
        char Answer = 0;
        int Result = -1;
        std::thread Client([&] { Result = LocalExchange(Path, Message, QDeadlineTimer(20000), Answer); });
        const QByteArray Received = Serve(Listener, Answers);
        Client.join();
        EXPECT_TRUE(Received == Message);
        EXPECT_EQ(Result, Answers ? 0 : ECONNRESET);
        if (Answers) {
            EXPECT_EQ(Answer, Acknowledgement);
        }
    }
}

// The listener here never accepts: the exchange gives up at its deadline,
// whether it waits for the answer or for room to send.
TEST_F(LocalSocketTest, ExchangeFailsWhenNothingAnswersInTime)
{
    char Answer = 0;
    EXPECT_EQ(LocalExchange(Path, "short", QDeadlineTimer(200), Answer), ETIMEDOUT);
    EXPECT_EQ(LocalExchange(Path, QByteArray(4 << 20, 'x'), QDeadlineTimer(200), Answer), ETIMEDOUT);
    Listener.Close();
    EXPECT_EQ(LocalExchange(Path, "short", QDeadlineTimer(200), Answer), ENOENT);
}

} // namespace
