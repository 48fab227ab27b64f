/*
 * Checks where the program puts its runtime and temporary folders, and which existing folders it
 * refuses to use. The fixture redirects XDG_RUNTIME_DIR and TMPDIR into a test folder, and the
 * sessions' parent folder is passed as an argument, so the outcome does not depend on the
 * machine's own session. The folder named by the variable comes first, then the user's folder
 * among the sessions, then a private one under TMPDIR. What was refused is handed back with a
 * reason beside the path, and InitTempFolder turns that into a warning.
 */
#include "files/uFiles.h"
#include "messages/uMsg.h"
#include "platform/uEnvironment.h"
#include "platform/uRuntimeFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points XDG_RUNTIME_DIR and TMPDIR into a fresh folder; restores them after.
class RuntimeFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both values are saved before either variable is changed, as TearDown puts back exactly
        // these.
        SavedRuntime = qgetenv("XDG_RUNTIME_DIR");
        SavedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", Folder.Path().toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        Restore("XDG_RUNTIME_DIR", SavedRuntime);
        Restore("TMPDIR", SavedTemp);
    }
    static void Restore(const char* Name, const QByteArray& Value)
    {
        // An unset variable was saved as a null array. It has to be removed again, since putting
        // it back would leave it set but empty.
        if (Value.isNull())
            qunsetenv(Name);
        else
            qputenv(Name, Value);
    }
    // The machine's own session folders stay out of the way.
    QString NoSessions() const { return Folder.File(QStringLiteral("no-sessions/")); }
    // The fallback under TMPDIR carries the effective user id, because users may share a temporary
    // folder: for user 1000 it is "App-1000/".
    QString Private() const { return Folder.File(QStringLiteral("App-%1/").arg(geteuid())); }

    TTestFolder Folder;
    QByteArray SavedRuntime;
    QByteArray SavedTemp;
};

TEST_F(RuntimeFolderTest, UsesTheSessionRuntimeFolder)
{
    qputenv("XDG_RUNTIME_DIR", Folder.Path().toLocal8Bit());
    const TRuntimeFolder Result = UserRuntimeFolder(QStringLiteral("App"), NoSessions());
    EXPECT_EQ(Result.Path, Folder.Path());
    EXPECT_TRUE(Result.Refused.isEmpty());
}

TEST_F(RuntimeFolderTest, WithoutSessionFolderCreatesAPrivateOne)
{
    const TRuntimeFolder Result = UserRuntimeFolder(QStringLiteral("App"), NoSessions());
    EXPECT_EQ(Result.Path, Private());
    struct stat Status;
    ASSERT_EQ(stat(QFile::encodeName(Private()).constData(), &Status), 0);
    // The mask drops the file type bits from st_mode; what remains must be access for the owner
    // alone.
    EXPECT_EQ(Status.st_mode & 0777, 0700u);
    EXPECT_EQ(UserRuntimeFolder(QStringLiteral("App"), NoSessions()).Path, Private()); // found again
}

// A script or cron job often runs without XDG_RUNTIME_DIR: it must come to
// the folder the session has.
TEST_F(RuntimeFolderTest, WithoutTheVariableFindsTheSessionsFolder)
{
    const QString Sessions = Folder.File(QStringLiteral("sessions/"));
    const QString Own = Sessions + QString::number(geteuid());
    ASSERT_TRUE(QDir().mkpath(Own));
    // mkpath leaves the mode to the umask, so the owner-only mode is set explicitly.
    ASSERT_TRUE(QFile::setPermissions(Own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The result ends with a slash even though Own has none, so a file name can be appended
    // directly.
    EXPECT_EQ(UserRuntimeFolder(QStringLiteral("App"), Sessions).Path, Own + u'/');
    // Naming the same folder in the variable must give the same path, or starts with and without
    // it would miss each other.
    qputenv("XDG_RUNTIME_DIR", Own.toLocal8Bit());
    EXPECT_EQ(UserRuntimeFolder(QStringLiteral("App"), Sessions).Path, Own + u'/');
    EXPECT_TRUE(UserRuntimeFolder(QStringLiteral("App"), Sessions).Refused.isEmpty());

    // The temporary folder follows the same rule.
    qunsetenv("XDG_RUNTIME_DIR");
    TRefusedFolder Refused;
    // Inside a session folder the name needs no user id, as that folder already belongs to one
    // user. Under TMPDIR the same call would use "_App-" and the id.
    EXPECT_EQ(PrivateTempFolder(QStringLiteral("_App"), Refused, Sessions), Own + QStringLiteral("/_App"));
    EXPECT_TRUE(Refused.Folder.isEmpty());

    // A planted session folder is refused, and the private one used.
    ASSERT_TRUE(QDir(Own).removeRecursively());
    // The old folder had to go first, since a link cannot take an existing name. The link's target
    // belongs to this user, so it is being a link that gets it refused.
    ASSERT_TRUE(QFile::link(Folder.Path(), Own));
    const TRuntimeFolder Result = UserRuntimeFolder(QStringLiteral("App"), Sessions);
    EXPECT_EQ(Result.Path, Private());
    ASSERT_EQ(Result.Refused.size(), 1);
    EXPECT_EQ(Result.Refused[0].Folder, Own);
}

TEST_F(RuntimeFolderTest, RefusedTemporaryFolderIsReplacedByOneThatLaterStartsReuse)
{
    ASSERT_TRUE(QDir().mkdir(Folder.File(QStringLiteral("real"))));
    // This is the name PrivateTempFolder tries first when there is no session folder, so the link
    // stands exactly in its way.
    const QString Planted = Folder.File(QStringLiteral("_App-%1").arg(geteuid()));
    ASSERT_TRUE(QFile::link(Folder.File(QStringLiteral("real")), Planted));

    TRefusedFolder Refused;
    const QString First = PrivateTempFolder(QStringLiteral("_App"), Refused, NoSessions());
    EXPECT_EQ(Refused.Folder, Planted);
    EXPECT_EQ(Refused.Reason, QStringLiteral("it is a symbolic link"));
    // The replacement keeps the refused name and adds a dash and a suffix, which is how a later
    // start can find it.
    ASSERT_TRUE(First.startsWith(Planted + u'-')) << First.toStdString();
    EXPECT_EQ(WhyNotPrivate(First), QString());

    // Comparing the listings shows that the second call created nothing, beyond returning the same
    // path.
    const QStringList Before = QDir(Folder.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(PrivateTempFolder(QStringLiteral("_App"), Refused, NoSessions()), First);
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), Before);

    // One that others can enter is not taken over.
    ASSERT_TRUE(QFile::setPermissions(First, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
    const QString Second = PrivateTempFolder(QStringLiteral("_App"), Refused, NoSessions());
    EXPECT_NE(Second, First);
    EXPECT_TRUE(Second.startsWith(Planted + u'-'));
}

TEST_F(RuntimeFolderTest, RefusedTemporaryFolderIsReportedWithItsReasonOutsideThePath)
{
    const QString Session = Folder.File(QStringLiteral("session"));
    ASSERT_TRUE(QDir().mkdir(Session, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The session folder itself is acceptable; just the "_Tarvin" entry in it is a link.
    ASSERT_TRUE(QFile::link(Folder.Path(), Session + QStringLiteral("/_Tarvin")));
    qputenv("XDG_RUNTIME_DIR", Session.toLocal8Bit());
    const TFolderAt KeptTemp(TempFolder);
    TMessageAnswers Answers;

    InitTempFolder();
    const QString Used = TempFolder;
    InitTempFolder();
    const QString Again = TempFolder;

    // Each call warns, although the second one reuses the folder the first one made.
    ASSERT_EQ(Answers.Shown().size(), 2u);
    EXPECT_EQ(Answers.Shown()[0].Level, mlWarning);
    EXPECT_EQ(ReplaceParam(Answers.Shown()[0].Text, Answers.Shown()[0].Params),
              QStringLiteral("Temporary folder '%1/_Tarvin' refused: 'it is a symbolic link'. Using '%2' instead.")
                  .arg(Session, Used));
    // The replacement lies under TMPDIR and not in the session folder that held the link.
    EXPECT_TRUE(Used.startsWith(Folder.File(QStringLiteral("_Tarvin-%1-").arg(geteuid()))));
    EXPECT_EQ(Again, Used); // no new folder for each such start
}

TEST_F(RuntimeFolderTest, RefusesLinksAndFoldersOfOthers)
{
    ASSERT_TRUE(QDir().mkdir(Folder.File(QStringLiteral("real"))));
    ASSERT_TRUE(QFile::link(Folder.File(QStringLiteral("real")), Folder.File(QStringLiteral("link"))));
    // A linked session folder falls back to the private folder.
    qputenv("XDG_RUNTIME_DIR", Folder.File(QStringLiteral("link")).toLocal8Bit());
    TRuntimeFolder Result = UserRuntimeFolder(QStringLiteral("App"), NoSessions());
    EXPECT_EQ(Result.Path, Private());
    ASSERT_EQ(Result.Refused.size(), 1);
    EXPECT_EQ(Result.Refused[0].Folder, Folder.File(QStringLiteral("link")));
    EXPECT_EQ(Result.Refused[0].Reason, QStringLiteral("it is a symbolic link"));

    // A private folder planted as a link is never used.
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QFile::link(Folder.File(QStringLiteral("real")), Folder.File(QStringLiteral("Planted-%1").arg(geteuid()))));
    Result = UserRuntimeFolder(QStringLiteral("Planted"), NoSessions());
    // Unlike the temporary folder, the private runtime folder gets no replacement under another
    // name: the path is empty and the caller has no folder.
    EXPECT_TRUE(Result.Path.isEmpty());
    EXPECT_EQ(Result.Refused.size(), 1);

    // The checks above have already run at this point; the skip leaves out just the part that
    // needs chown.
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QString Foreign = Folder.File(QStringLiteral("Foreign-%1").arg(geteuid()));
    ASSERT_TRUE(QDir().mkdir(Foreign));
    // The test runs as user 0 from here on, so any other id makes the folder a foreign one.
    ASSERT_EQ(chown(QFile::encodeName(Foreign).constData(), 65534, 65534), 0);
    Result = UserRuntimeFolder(QStringLiteral("Foreign"), NoSessions());
    EXPECT_TRUE(Result.Path.isEmpty());
    ASSERT_EQ(Result.Refused.size(), 1);
    EXPECT_EQ(Result.Refused[0].Reason, QStringLiteral("it belongs to another user"));
}

} // namespace
