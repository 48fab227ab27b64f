// The single-instance guard, with real processes of the program.

#include "controls/uDForm.h"
#include "shell/uMultiIns.h"
#include "support/ProgramTest.h"
#include "support/RawLocalClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Checks with real processes that a program file has one running instance for a user. The first
// start serves a local socket; a later one sends its command line there and ends with code 1. The
// tests therefore wait until the socket accepts a connection before they make the next start, and
// then end the instance with "-Exit" and wait for it. Connecting is the test for life, since a
// socket file can outlast its process.
bool Accepts(const QString& SocketName) { return TRawLocalClient(SocketName).Connected(); }

// The socket of the program's instance in a runtime folder.
QString InstanceSocket(const QString& Folder)
{
    // The canonical path resolves symbolic links, so each way to the same program file leads to
    // the same socket, while a copy elsewhere gets another. The first 32 of the 64 hex digits keep
    // the name at a fixed length however long the path is.
    const QByteArray Digest = QCryptographicHash::hash(QFileInfo(ProgramPath()).canonicalFilePath().toUtf8(),
                                                       QCryptographicHash::Sha256);
    return Folder + QStringLiteral("/Tarvin-") + QString::fromLatin1(Digest.toHex().left(32))
        + QStringLiteral(".socket");
}

class SingleInstanceTest : public ProgramTest {
protected:
    // QDir::System is needed because Qt lists sockets as system files; the filter for ordinary
    // files would leave them out.
    QStringList Sockets() const
    {
        QStringList Names;
        for (const QString& Name : QDir(Runtime()).entryList({QStringLiteral("*.socket")}, QDir::System))
            Names += Runtime() + u'/' + Name;
        return Names;
    }

    // Instances that answer on their socket.
    int Serving() const
    {
        int Count = 0;
        // A file alone does not count: after a crash Sockets() can return one name while this
        // gives 0.
        for (const QString& Name : Sockets())
            Count += Accepts(Name) ? 1 : 0;
        return Count;
    }
};

TEST_F(SingleInstanceTest, SecondStartHandsOverItsWholeCommandLineAndEnds)
{
    QProcess* First = Start();
    ASSERT_TRUE(RunUntil([&] { return Serving() == 1; }, ProgramDeadlineMs));
    // A launcher's activation token travels after the command line.
    Environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-1"));
    // One argument with a space: split wrongly it would end the instance.
    EXPECT_EQ(Run({QStringLiteral("-Minimized= -Exit")}), 1);
    // Far beyond what a fixed-size hand-over could carry; -Exit comes last.
    EXPECT_EQ(Run({QStringLiteral("-Minimized") + QString(20000, u'x'), QStringLiteral("-Exit")}), 1);
    EXPECT_TRUE(EndsNormally(First));
    EXPECT_TRUE(Sockets().isEmpty()); // a clean end leaves no socket behind
}

// Peers that stall, claim too much or hang up mid-way are dropped or left
// waiting without holding up the next hand-over.
TEST_F(SingleInstanceTest, BrokenPeersDoNotHoldUpHandOvers)
{
    QProcess* First = Start();
    ASSERT_TRUE(RunUntil([&] { return Serving() == 1; }, ProgramDeadlineMs));
    const QString Socket = Sockets().value(0);
    // The three peers fail in different ways: one sends two bytes, too few for a 32-bit length,
    // and stays connected; one claims 4294967295 bytes; one claims 100, sends 5 and closes.
    TRawLocalClient Stalled(Socket);
    TRawLocalClient TooLong(Socket);
    TRawLocalClient HungUp(Socket);
    ASSERT_TRUE(Stalled.Send(QByteArray(2, '\0')));
    ASSERT_TRUE(TooLong.Send(LengthHeader(0xFFFFFFFF) + "-Exit"));
    ASSERT_TRUE(HungUp.Send(LengthHeader(100) + "-Exit"));
    HungUp.Close();
    // Waiting for the drop also makes sure that the instance has dealt with this peer before its
    // state is checked. Stalled stays open until the test ends, so the hand-over below happens
    // beside it.
    EXPECT_EQ(TooLong.ReceiveByte(), -1); // dropped without an answer
    EXPECT_EQ(First->state(), QProcess::Running);
    EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1);
    EXPECT_TRUE(EndsNormally(First));
}

// A script, a cron job or an ssh session has no display.
TEST_F(SingleInstanceTest, HandsOverFromAStartWithoutADisplay)
{
    QProcess* First = Start();
    ASSERT_TRUE(RunUntil([&] { return Serving() == 1; }, ProgramDeadlineMs));
    // The first process has its own environment already, so this affects only the later start.
    // QT_QPA_PLATFORM goes too, as it could name a platform that needs no display.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Environment.remove(QString::fromLatin1(Name));
    EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1);
    EXPECT_TRUE(EndsNormally(First));
}

// The desktop session sets XDG_RUNTIME_DIR; a script or cron job often does
// not. Either start finds the other.
TEST_F(SingleInstanceTest, FindsTheInstanceWhetherXdgRuntimeDirIsSetOrNot)
{
    // Where a start without the variable looks: the login manager's folder
    // for the user, else a private folder under TMPDIR.
    const QString Uid = QString::number(geteuid());
    const QString Standard = QStringLiteral("/run/user/") + Uid;
    const QFileInfo StandardInfo(Standard);
    // The folder counts only if it is a real directory, not a link, and belongs to the effective
    // user. For user 1000 the choice is /run/user/1000, or else Tarvin-1000 in the test's own
    // folder.
    const bool HasStandard = StandardInfo.isDir() && !StandardInfo.isSymLink() && StandardInfo.ownerId() == geteuid();
    const QString Session = HasStandard ? Standard : Folder.File(QStringLiteral("Tarvin-") + Uid);
    if (!HasStandard) {
        // Only the owner gets rights, which makes it the private folder that the fallback expects.
        ASSERT_TRUE(QDir().mkdir(Session, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Leads the fallback into the test's folder and away from the temporary folder of the system.
    Environment.insert(QStringLiteral("TMPDIR"), Folder.Path());
    const auto SetVariable = [&](bool Set) {
        if (Set)
            Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Session);
        else
            Environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    };
    for (const bool FirstHasIt : {true, false}) {
        SCOPED_TRACE(FirstHasIt);
        SetVariable(FirstHasIt);
        QProcess* First = Start();
        // Asks for the exact socket, because Serving() looks only in Runtime(), and these starts
        // use Session instead.
        ASSERT_TRUE(RunUntil([&] { return Accepts(InstanceSocket(Session)); }, ProgramDeadlineMs));
        // The second start gets the opposite setting, so the two rounds cover set then unset, and
        // unset then set.
        SetVariable(!FirstHasIt);
        EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1);
        EXPECT_TRUE(EndsNormally(First));
    }
}

TEST_F(SingleInstanceTest, CopyInAnotherFolderRunsOnItsOwn)
{
    const QString CopyFolder = Folder.File(QStringLiteral("copy/"));
    ASSERT_TRUE(QDir().mkpath(CopyFolder + QStringLiteral("Data")));
    const QString Copy = CopyFolder + QStringLiteral("Tarvin");
    // QFile::copy takes the permissions along, so the copy can be executed. The data files are
    // copied as well, to give it the same Data folder beside it.
    ASSERT_TRUE(QFile::copy(ProgramPath(), Copy));
    const QString DataFolder = QFileInfo(ProgramPath()).path() + QStringLiteral("/Data/");
    for (const QString& Name : QDir(DataFolder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(DataFolder + Name, CopyFolder + QStringLiteral("Data/") + Name));

    QProcess* Original = Start();
    ASSERT_TRUE(RunUntil([&] { return Serving() == 1; }, ProgramDeadlineMs));
    QProcess* Other = Start({}, Copy);
    ASSERT_TRUE(RunUntil([&] { return Serving() == 2; }, ProgramDeadlineMs));

    // Started from the copy's path, this reaches the copy's socket only; the check that the
    // original still runs shows that the two are kept apart.
    EXPECT_EQ(Run({QStringLiteral("-Exit")}, Copy), 1);
    EXPECT_TRUE(EndsNormally(Other));
    EXPECT_EQ(Original->state(), QProcess::Running);
    EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1);
    EXPECT_TRUE(EndsNormally(Original));
}

TEST_F(SingleInstanceTest, SimultaneousStartsLeaveExactlyOneInstance)
{
    constexpr int Starts = 10;
    std::vector<QProcess*> Started;
    for (int i = 0; i < Starts; ++i)
        Started.push_back(Start());
    const auto Finished = [&] {
        int Count = 0;
        for (QProcess* Process : Started)
            Count += Process->state() == QProcess::NotRunning ? 1 : 0;
        return Count;
    };
    // Nine of the ten must end. If two instances stayed, the count would stop at eight and the
    // wait would run into its deadline.
    ASSERT_TRUE(RunUntil([&] { return Finished() == Starts - 1; }, ProgramDeadlineMs));
    QProcess* Instance = nullptr;
    for (QProcess* Process : Started)
        if (Process->state() == QProcess::NotRunning) {
            // A crashed process is also NotRunning, so the exit status and code 1 show that it
            // ended by a hand-over.
            EXPECT_EQ(Process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(Process->exitCode(), 1);
        } else
            Instance = Process;
    // The last process may have ended since the wait; then there is no instance to pass on below.
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Serving(), 1);
    EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1);
    EXPECT_TRUE(EndsNormally(Instance));
}

TEST_F(SingleInstanceTest, SocketLeftByACrashedInstanceDoesNotBlockTheNextStart)
{
    QProcess* Crashed = Start();
    ASSERT_TRUE(RunUntil([&] { return Serving() == 1; }, ProgramDeadlineMs));
    // SIGKILL can't be caught, so the process has no chance to remove its socket.
    Crashed->kill();
    ASSERT_TRUE(Crashed->waitForFinished(ProgramDeadlineMs));
    // These two checks establish the starting point: the file is there, but nobody answers.
    // Otherwise the next start would prove nothing about leftovers.
    ASSERT_EQ(Sockets().size(), 1);
    ASSERT_EQ(Serving(), 0);

    QProcess* Next = Start();
    ASSERT_TRUE(RunUntil([&] { return Serving() == 1; }, ProgramDeadlineMs));
    EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1);
    EXPECT_TRUE(EndsNormally(Next));
}

// Records the activation token that the window system sees at the showing.
class TTokenProbe : public TDForm {
public:
    QByteArray ShownWith = "never shown";

protected:
    void showEvent(QShowEvent* Event) override
    {
        ShownWith = qgetenv("XDG_ACTIVATION_TOKEN");
        TDForm::showEvent(Event);
    }
};

TEST(BringMainFormForwardTest, ShowsAHiddenWindowAndLeavesAMinimizedOneMinimized)
{
    TTokenProbe Hidden;
    BringMainFormForward(&Hidden, QStringLiteral("token-2"));
    EXPECT_TRUE(Hidden.isVisible());
    EXPECT_FALSE(Hidden.isMinimized());
    EXPECT_EQ(Hidden.ShownWith, "token-2");

    TDForm Minimized;
    Minimized.showMinimized();
    BringMainFormForward(&Minimized);
    EXPECT_TRUE(Minimized.isMinimized());
}

} // namespace
