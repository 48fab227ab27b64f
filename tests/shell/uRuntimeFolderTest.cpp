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
        if (Value.isNull())
            qunsetenv(Name);
        else
            qputenv(Name, Value);
    }
    QString Private() const { return Folder.File(QStringLiteral("App-%1/").arg(geteuid())); }

    TTestFolder Folder;
    QByteArray SavedRuntime;
    QByteArray SavedTemp;
};

TEST_F(RuntimeFolderTest, UsesTheSessionRuntimeFolder)
{
    qputenv("XDG_RUNTIME_DIR", Folder.Path().toLocal8Bit());
    const TRuntimeFolder Result = UserRuntimeFolder(QStringLiteral("App"));
    EXPECT_EQ(Result.Path, Folder.Path());
    EXPECT_TRUE(Result.Refused.isEmpty());
}

TEST_F(RuntimeFolderTest, WithoutSessionFolderCreatesAPrivateOne)
{
    const TRuntimeFolder Result = UserRuntimeFolder(QStringLiteral("App"));
    EXPECT_EQ(Result.Path, Private());
    struct stat Status;
    ASSERT_EQ(stat(QFile::encodeName(Private()).constData(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 0777, 0700u);
    EXPECT_EQ(UserRuntimeFolder(QStringLiteral("App")).Path, Private()); // found again
}

TEST_F(RuntimeFolderTest, RefusesLinksAndFoldersOfOthers)
{
    ASSERT_TRUE(QDir().mkdir(Folder.File(QStringLiteral("real"))));
    ASSERT_TRUE(QFile::link(Folder.File(QStringLiteral("real")), Folder.File(QStringLiteral("link"))));
    // A linked session folder falls back to the private folder.
    qputenv("XDG_RUNTIME_DIR", Folder.File(QStringLiteral("link")).toLocal8Bit());
    TRuntimeFolder Result = UserRuntimeFolder(QStringLiteral("App"));
    EXPECT_EQ(Result.Path, Private());
    ASSERT_EQ(Result.Refused.size(), 1);
    EXPECT_TRUE(Result.Refused[0].contains(QStringLiteral("symbolic link")));

    // A private folder planted as a link is never used.
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QFile::link(Folder.File(QStringLiteral("real")), Folder.File(QStringLiteral("Planted-%1").arg(geteuid()))));
    Result = UserRuntimeFolder(QStringLiteral("Planted"));
    EXPECT_TRUE(Result.Path.isEmpty());
    EXPECT_EQ(Result.Refused.size(), 1);

    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QString Foreign = Folder.File(QStringLiteral("Foreign-%1").arg(geteuid()));
    ASSERT_TRUE(QDir().mkdir(Foreign));
    ASSERT_EQ(chown(QFile::encodeName(Foreign).constData(), 65534, 65534), 0);
    Result = UserRuntimeFolder(QStringLiteral("Foreign"));
    EXPECT_TRUE(Result.Path.isEmpty());
    ASSERT_EQ(Result.Refused.size(), 1);
    EXPECT_TRUE(Result.Refused[0].contains(QStringLiteral("another user")));
}

} // namespace
