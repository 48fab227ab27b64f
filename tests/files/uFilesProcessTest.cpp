// Tests that start helper programs: with another environment for the
// folders, and as a writer that is killed mid-rewrite.

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

QString PrintFolders() { return HelperPath(QStringLiteral("PrintFolders")); }

// A helper program with the folder variables of its environment removed and
// the given ones added.
std::unique_ptr<QProcess> StartHelper(const QString& Program, const QStringList& Arguments,
                                      const std::map<QString, QString>& Environment)
{
    // The caller owns the process. Destroying a QProcess that still runs kills it, so no helper
    // outlives its test.
    auto Child = std::make_unique<QProcess>();
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // Removing these first keeps the developer's own session from leaking in: a variable the test
    // does not name is really unset for the helper.
    for (const char* Name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "TMPDIR"})
        Env.remove(QString::fromLatin1(Name));
    for (const auto& [Name, Value] : Environment)
        Env.insert(Name, Value);
    // The environment only takes effect if it is set before start. Since start does not wait,
    // callers have to.
    Child->setProcessEnvironment(Env);
    Child->start(Program, Arguments);
    return Child;
}

// The folder variables of a start with the given environment.
std::map<QString, QString> ChildFolders(const std::map<QString, QString>& Environment, QString* Errors = nullptr,
                                        const QString& Program = PrintFolders())
{
    // Runs the helper to its end and turns its output into a map. Tests look names up with at(),
    // which throws if the helper did not print one, so a missing folder fails the test.
    const std::unique_ptr<QProcess> Child = StartHelper(Program, {}, Environment);
    EXPECT_TRUE(Child->waitForFinished(90000));
    EXPECT_EQ(Child->exitCode(), 0);
    std::map<QString, QString> Folders;
    for (const QByteArray& Line : Child->readAllStandardOutput().split('\n'))
        if (Line.startsWith("FOLDER ")) {
            // The prefix "FOLDER " is seven characters long. The name ends at the first '=' and
            // the value is all that follows, so "FOLDER TempFolder=/x/a=b/" gives TempFolder and
            // /x/a=b/.
            const QString Pair = QString::fromUtf8(Line.mid(7));
            Folders[Pair.section(u'=', 0, 0)] = Pair.section(u'=', 1);
        }
    if (Errors)
        *Errors = QString::fromUtf8(Child->readAllStandardError());
    return Folders;
}

// Gives each test its own scratch folder, in which the environment variables of the helpers are
// pointed at subfolders.
class FilesProcessTest : public testing::Test {
protected:
    // The path ends with a slash, so names are appended to it directly.
    QString Root() const { return Folder.Path(); }
    TTestFolder Folder;
};

TEST_F(FilesProcessTest, FoldersFollowTheEnvironment)
{
    // Both XDG_RUNTIME_DIR and TMPDIR are given, and the expected TempFolder lies under the first,
    // which therefore takes precedence.
    const std::map<QString, QString> Folders = ChildFolders({{"XDG_CONFIG_HOME", Root() + "config"},
                                                             {"XDG_RUNTIME_DIR", Root() + "run"},
                                                             {"TMPDIR", Root() + "tmp"}});
    // The canonical path is used because the helper is expected to report its location with
    // symbolic links resolved.
    const QString Work = QFileInfo(PrintFolders()).canonicalPath() + u'/';
    const QString AppData = Root() + "config/Velkor/Tarvin/";
    EXPECT_EQ(Folders.at("WorkFolder"), Work);
    EXPECT_EQ(Folders.at("ExeFileName"), QFileInfo(PrintFolders()).canonicalFilePath());
    EXPECT_EQ(Folders.at("DataFolder"), Work + "Data/");
    EXPECT_EQ(Folders.at("GraphicsFolder"), Work + "Graphics/");
    EXPECT_EQ(Folders.at("SoundsFolder"), Work + "Sounds/");
    EXPECT_EQ(Folders.at("TempFolder"), Root() + "run/_Tarvin/");
    EXPECT_EQ(Folders.at("AppDataRootFolder"), Root() + "config/");
    EXPECT_EQ(Folders.at("AppDataFolder"), AppData);
    EXPECT_EQ(Folders.at("AppDataFolderExisted"), "false");
    EXPECT_EQ(Folders.at("MainIniFileName"), AppData + "Tarvin.ini");
    EXPECT_EQ(Folders.at("MainLogFileName"), AppData + "Log/Tarvin.log");
    EXPECT_TRUE(QFileInfo(AppData).isDir());
    EXPECT_EQ(QFileInfo(Root() + "run/_Tarvin").permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ExeUser) << "private";

    QDir().mkpath(Root() + "tmp");
    // The same config folder is used again, so the data folder made by the first run must now be
    // reported as existing. With no runtime folder the temporary one falls back to TMPDIR, where
    // the user id in its name keeps users apart.
    const std::map<QString, QString> Again = ChildFolders({{"XDG_CONFIG_HOME", Root() + "config"},
                                                           {"TMPDIR", Root() + "tmp"}});
    EXPECT_EQ(Again.at("AppDataFolderExisted"), "true");
    EXPECT_EQ(Again.at("TempFolder"), Root() + "tmp/_Tarvin-" + QString::number(geteuid()) + "/");
}

TEST_F(FilesProcessTest, ASymlinkedTemporaryFolderIsRefused)
{
    QDir().mkpath(Root() + "tmp");
    QDir().mkpath(Root() + "elsewhere");
    const QString Planted = Root() + "tmp/_Tarvin-" + QString::number(geteuid());
    // The link takes the very name the program would choose for its temporary folder and points to
    // a real, writable folder, so only a check for links can tell it apart.
    ASSERT_TRUE(QFile::link(Root() + "elsewhere", Planted));
    QString Errors;
    const std::map<QString, QString> Folders =
        ChildFolders({{"XDG_CONFIG_HOME", Root() + "config"}, {"TMPDIR", Root() + "tmp"}}, &Errors);
    const QString Temp = Folders.at("TempFolder");
    EXPECT_TRUE(Temp.startsWith(Root() + "tmp/_Tarvin-")) << qPrintable(Temp);
    EXPECT_NE(Temp, Planted + u'/');
    // The trailing slash is cut off before asking for a link, because a path ending in a slash is
    // resolved to the folder behind it.
    EXPECT_TRUE(QFileInfo(Temp).isDir() && !QFileInfo(Temp.chopped(1)).isSymLink());
    EXPECT_TRUE(Errors.contains(QStringLiteral("symbolic link"))) << qPrintable(Errors);
}

TEST_F(FilesProcessTest, PortableIniBesideTheProgram)
{
    QDir().mkpath(Root() + "app");
    const QString Program = Root() + "app/PrintFolders";
    // The program itself is copied because the folders are derived from where the executable lies.
    ASSERT_TRUE(QFile::copy(PrintFolders(), Program));
    // An empty file is enough: its presence beside the program moves both the ini and the log
    // there, even though XDG_CONFIG_HOME is set.
    Folder.Write(QStringLiteral("app/Tarvin.ini"), "");
    const std::map<QString, QString> Folders = ChildFolders({{"XDG_CONFIG_HOME", Root() + "config"}}, nullptr, Program);
    const QString App = QFileInfo(Root() + "app").canonicalFilePath() + u'/';
    EXPECT_EQ(Folders.at("WorkFolder"), App);
    EXPECT_EQ(Folders.at("MainIniFileName"), App + "Tarvin.ini");
    EXPECT_EQ(Folders.at("MainLogFileName"), App + "Log/Tarvin.log");
}

// A writer killed at any moment leaves the old or the new content, never a mix.
TEST_F(FilesProcessTest, KilledRewriteLeavesACompleteFile)
{
    const QString Target = Root() + "target.txt";
    // One line is 60 letters + CR LF = 62 bytes, so the content is 3 + 20000 * 62 = 1240003 bytes,
    // large enough for a rewrite to take some time. The helper has to write exactly these bytes
    // for the comparison below to hold.
    const auto Content = [](char16_t C) {
        return QByteArray("\xEF\xBB\xBF") + (QString(60, C) + QStringLiteral("\r\n")).toUtf8().repeated(20000);
    };
    const QByteArray A = Content(u'a'), B = Content(u'b');
    // The target starts out complete, so the rule already holds before the first rewrite. Later
    // rounds go on with whatever the killed writer left.
    Folder.Write(QStringLiteral("target.txt"), A);
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on the machine's timing.
    std::mt19937 Random(12345);
    for (int Round = 0; Round < 50; ++Round) {
        const std::unique_ptr<QProcess> Child =
            StartHelper(HelperPath(QStringLiteral("RewriteLoop")), {Target},
                        {{"XDG_RUNTIME_DIR", Root() + "run"}, {"XDG_CONFIG_HOME", Root() + "config"}});
        // Waiting for one to three finished rewrites makes sure the writer is in its loop before
        // it is killed.
        const int Rewrites = 1 + int(Random() % 3);
        int Done = 0;
        // The state check ends the loop if the helper dies early, and the assertion below then
        // prints its error output.
        while (Done < Rewrites && Child->state() != QProcess::NotRunning) {
            Child->waitForReadyRead(10000);
            Done += int(Child->readAllStandardOutput().count("done\n"));
        }
        ASSERT_GE(Done, Rewrites) << qPrintable(QString::fromUtf8(Child->readAllStandardError()));
        // The kill lands at a random moment of the next rewrite.
        std::this_thread::sleep_for(std::chrono::microseconds(Random() % 20000));
        // On Unix this sends SIGKILL, which cannot be caught, so the writer gets no chance to
        // finish or clean up.
        Child->kill();
        // The file may only be read once the process is really gone.
        Child->waitForFinished();
        const QByteArray Now = Folder.Read(QStringLiteral("target.txt"));
        // A and B have the same length, so the size alone cannot reveal a mix and the full content
        // is compared.
        ASSERT_TRUE(Now == A || Now == B) << "round " << Round << ": " << Now.size() << " bytes";
    }
}

} // namespace
