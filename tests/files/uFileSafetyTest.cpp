// The protected rewrite under failing disks and unusual targets: a full disk,
// a copy that fails, symbolic links, a folder that takes no new file, and the
// copies that dead processes left behind.

#include "FileTestFixture.h"
#include "support/FailingFileCalls.h"

#include "files/uFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileSafetyTest : public FileTestFixture {
protected:
    // Rewrites Name with Content through the protected rewrite.
    static bool Rewrite(const QString& Name, const QByteArray& Content)
    {
        TFile File;
        File.Charset = fcAnsi;
        if (!File.Open(Name, fmRewrite))
            return false;
        const bool Written = File.BlockWrite(Content.constData(), uint32_t(Content.size()));
        return File.Close() && Written;
    }
    QStringList Entries(const QString& Path) const
    {
        return QDir(Path).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                    QDir::Name);
    }
    // Files in the temporary folder holding Content.
    int TempCopiesHolding(const QByteArray& Content) const
    {
        int Count = 0;
        for (const QString& Name : Entries(TempFolder))
            if (Folder.Read(QStringLiteral("tmp/") + Name) == Content)
                ++Count;
        return Count;
    }
    static QByteArray Pattern(int Size, char First)
    {
        QByteArray Bytes(Size, Qt::Uninitialized);
        for (int i = 0; i < Size; ++i)
            Bytes[i] = char(First + i % 23);
        return Bytes;
    }
};

// A full disk at every write in turn: before the data is in place the
// target keeps its old bytes and the close reports failure. The new content
// spans several buffer windows and copy blocks. In a folder that takes no
// new file the target is rewritten in place, and a failure there puts the
// old bytes back. The root user ignores folder permissions, so the folder
// is also refused through the file calls.
TEST_F(FileSafetyTest, FullDiskAtEveryWriteKeepsTheOldFile)
{
    const QByteArray Old = Pattern(1000, 'a');
    const QByteArray New = Pattern(300000, 'A');
    for (const bool WritableFolder : {true, false}) {
        const QString Sub = WritableFolder ? QStringLiteral("rw/") : QStringLiteral("ro/");
        QDir().mkpath(Folder.File(Sub));
        const QString Name = Folder.File(Sub + QStringLiteral("Tarvin.ini"));
        int FailedAt = 1;
        for (bool Replaced = false; !Replaced; ++FailedAt) {
            ASSERT_LT(FailedAt, 20) << "the rewrite never got through";
            Folder.Write(Sub + QStringLiteral("Tarvin.ini"), Old);
            TFailingFileCalls Calls;
            if (!WritableFolder) {
                QFile::setPermissions(Folder.File(Sub), QFile::ReadOwner | QFile::ExeOwner);
                Calls.RefuseNewFilesIn(Folder.File(Sub));
            }
            Calls.FailWrites(FailedAt, 1);
            Replaced = Rewrite(Name, New);
            QFile::setPermissions(Folder.File(Sub), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            const std::string Case = (Sub + QStringLiteral(" write ") + QString::number(FailedAt)).toStdString();
            EXPECT_EQ(Folder.Read(Sub + QStringLiteral("Tarvin.ini")) == New, Replaced) << Case;
            if (!Replaced) {
                EXPECT_TRUE(Folder.Read(Sub + QStringLiteral("Tarvin.ini")) == Old) << Case;
            }
            EXPECT_EQ(Entries(Folder.File(Sub)), QStringList{"Tarvin.ini"}) << Case << ": nothing left beside it";
            EXPECT_EQ(TempCopiesHolding(Old), 0) << Case << ": the old content's copy is gone";
        }
        // The temporary copy, each copy block and (in place) the saved old
        // content each took a write that could fail.
        EXPECT_GE(FailedAt, WritableFolder ? 5 : 6) << qPrintable(Sub);
    }
}

// In place means the same file: its links and its identity stay.
TEST_F(FileSafetyTest, AFolderThatTakesNoNewFileIsSavedInPlace)
{
    QDir().mkpath(Folder.File(QStringLiteral("ro")));
    Folder.Write(QStringLiteral("ro/Tarvin.ini"), "old");
    const QString Name = Folder.File(QStringLiteral("ro/Tarvin.ini"));
    ASSERT_EQ(link(QFile::encodeName(Name).constData(), QFile::encodeName(Folder.File("hard")).constData()), 0);
    QFile::setPermissions(Folder.File(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    {
        TFailingFileCalls Calls;
        Calls.RefuseNewFilesIn(Folder.File(QStringLiteral("ro/")));
        EXPECT_TRUE(Rewrite(Name, "new"));
    }
    QFile::setPermissions(Folder.File(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Folder.Read(QStringLiteral("hard")), "new");
    EXPECT_TRUE(Entries(TempFolder).isEmpty());
    EXPECT_TRUE(Answers.Shown().empty());
}

// When even putting the old content back fails, it stays in the temporary
// folder and the user is told where.
TEST_F(FileSafetyTest, AnInPlaceRewriteThatCannotBeUndoneKeepsTheOldContent)
{
    QDir().mkpath(Folder.File(QStringLiteral("ro")));
    Folder.Write(QStringLiteral("ro/Tarvin.ini"), "old");
    const QString Name = Folder.File(QStringLiteral("ro/Tarvin.ini"));
    TFailingFileCalls Calls;
    Calls.RefuseNewFilesIn(Folder.File(QStringLiteral("ro/")));
    Calls.FailWrites(3); // the temporary copy and the saved old content were written
    EXPECT_FALSE(Rewrite(Name, "new"));
    EXPECT_EQ(TempCopiesHolding("old"), 1);
    ASSERT_FALSE(Answers.Shown().empty());
    EXPECT_EQ(Answers.Shown().back().Text, QStringLiteral("The old content of file %1 is kept in %2."));
}

// A read-and-write target whose old content could not be copied: with
// Ignore the close must not put the copy (only the new bytes) in its place.
TEST_F(FileSafetyTest, AFailedCopyOfAReadAndWriteTargetKeepsTheTarget)
{
    Folder.Write(QStringLiteral("data.bin"), "abcdef");
    TFailingFileCalls Calls;
    Calls.RefuseNewFilesIn(TempFolder);
    TFile File;
    File.Charset = fcAnsi;
    ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("data.bin")), fmReadAndWrite));
    EXPECT_TRUE(File.BlockWrite("XY", 2));
    EXPECT_FALSE(File.Close());
    EXPECT_EQ(Folder.Read(QStringLiteral("data.bin")), "abcdef");
    EXPECT_TRUE(Entries(TempFolder).isEmpty());
    EXPECT_EQ(Answers.Shown().size(), 1u) << "the failed copy was reported";
}

// Dotfiles kept elsewhere: the link stays a link and its final target (with
// its permissions) gets the new content.
TEST_F(FileSafetyTest, ALinkedTargetKeepsItsLink)
{
    QDir().mkpath(Folder.File(QStringLiteral("dotfiles")));
    struct TCase {
        const char* Link;
        QString Points;
    };
    const TCase Cases[] = {
        {"relative.ini", QStringLiteral("dotfiles/real.ini")},
        {"absolute.ini", Folder.File(QStringLiteral("dotfiles/real.ini"))},
        {"chain.ini", QStringLiteral("relative.ini")},
    };
    for (const TCase& Case : Cases) {
        Folder.Write(QStringLiteral("dotfiles/real.ini"), "old");
        QFile::setPermissions(Folder.File(QStringLiteral("dotfiles/real.ini")), QFile::ReadOwner | QFile::WriteOwner);
        const QString Link = Folder.File(QString::fromLatin1(Case.Link));
        if (!QFileInfo(Link).isSymLink()) {
            ASSERT_EQ(symlink(QFile::encodeName(Case.Points).constData(), QFile::encodeName(Link).constData()), 0);
        }
        for (const TFileMode Mode : {fmRewrite, fmReadAndWrite}) {
            TFile File;
            File.Charset = fcAnsi;
            ASSERT_TRUE(File.Open(Link, Mode)) << Case.Link;
            EXPECT_TRUE(File.BlockWrite("new", 3));
            EXPECT_TRUE(File.Close()) << Case.Link;
            EXPECT_TRUE(QFileInfo(Link).isSymLink()) << Case.Link;
            EXPECT_EQ(Folder.Read(QStringLiteral("dotfiles/real.ini")), "new") << Case.Link;
            EXPECT_EQ(QFile::permissions(Folder.File(QStringLiteral("dotfiles/real.ini"))),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
                << Case.Link;
            Folder.Write(QStringLiteral("dotfiles/real.ini"), "old");
        }
    }
    EXPECT_EQ(Entries(Folder.File(QStringLiteral("dotfiles"))), QStringList{"real.ini"});
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(FileSafetyTest, CopiesOfProcessesThatNoLongerRunAreRemoved)
{
    const pid_t Dead = fork();
    if (Dead == 0)
        _exit(0);
    ASSERT_GT(Dead, 0);
    ASSERT_EQ(waitpid(Dead, nullptr, 0), Dead);
    const QString DeadPid = QString::number(Dead);
    const QStringList Stale = {"~Tarvin.ini." + DeadPid + "-0", "~a.b.c." + DeadPid + "-17"};
    const QStringList Kept = {
        "~Tarvin.ini." + QString::number(getpid()) + "-3", // this process
        "~Tarvin.ini.1-0",                                 // a process that runs
        "~Tarvin.ini." + DeadPid,                          // not a copy's name
        "Tarvin.ini." + DeadPid + "-0",
        "~Tarvin.ini." + DeadPid + "-x",
    };
    for (const QString& Name : Stale + Kept)
        Folder.Write(QStringLiteral("tmp/") + Name, "x");
    QDir().mkpath(TempFolder + "~dir." + DeadPid + "-0");
    RemoveStaleProtectedCopies(TempFolder);
    QStringList Expected = Kept;
    Expected += "~dir." + DeadPid + "-0";
    Expected.sort();
    EXPECT_EQ(Entries(TempFolder), Expected);
}

} // namespace
