// The desktop entries, launcher and autostart entry, written into a home of
// the test's own.

#include "files/uFiles.h"
#include "shell/uCommon.h"
#include "shell/uStartup.h"

#include "DesktopHome.h"
#include "support/FailingFileCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Every test runs against its own TDesktopHome, whose Path() ends in a slash and is put in front
// of the file names the tests expect. The two helpers read an entry back from disk, so the checks
// rest on the written file and not on what the shell code reports.
class StartupTest : public testing::Test {
protected:
    // desktop-file-validate's complaints; empty when the file is valid.
    static QString Validate(const QString& FileName)
    {
        // The tool must be installed, as waitForFinished() fails when a process can't start. An
        // exit code of zero is not enough: output with the word "error" in it is handed back as a
        // complaint too, so a failed comparison prints the tool's own words.
        QProcess Validator;
        Validator.start(QStringLiteral("desktop-file-validate"), {FileName});
        EXPECT_TRUE(Validator.waitForFinished());
        const QString Output = QString::fromUtf8(Validator.readAll());
        return Validator.exitCode() == 0 && !Output.contains(QStringLiteral("error")) ? QString() : Output;
    }

    // Gives the first Exec line without its five-character key, with the file's escaping left as
    // it stands. An entry without such a line gives a null string.
    static QString ExecLine(const QString& FileName)
    {
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::ReadOnly));
        for (const QByteArray& Line : File.readAll().split('\n'))
            if (Line.startsWith("Exec="))
                return QString::fromUtf8(Line.mid(5));
        return {};
    }

    TDesktopHome Home;
};

TEST_F(StartupTest, EachOptionCreatesAndDeletesItsEntry)
{
    // The order counts: the autostart entry is fetched as Cases[3] further down.
    const struct {
        TGlobalOption Option;
        QString FileName;
    } Cases[] = {
        {goStartMenuIcon, Home.Path() + QStringLiteral("data/applications/tarvin.desktop")},
        {goDesktopIcon, Home.Path() + QStringLiteral("Desktop/Tarvin.desktop")},
        {goQuickLaunchIcon, Home.Path() + QStringLiteral(".local/bin/tarvin")},
        {goRunAfterStartUp, Home.Path() + QStringLiteral("config/autostart/Tarvin.desktop")},
    };
    // Takes the states from the empty home, so each case starts from 0, which stands for an entry
    // that is absent.
    ReadDesktopStates();
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.FileName.toStdString());
        EXPECT_EQ(CommonParams[Case.Option].Num, 0);
        CommonParams[Case.Option].Num = 1;
        ApplyDesktopOption(Case.Option);
        ASSERT_TRUE(QFileInfo::exists(Case.FileName));
        // The launcher is a plain symbolic link to the program and no desktop file, so its target
        // is checked instead of its syntax.
        if (Case.Option == goQuickLaunchIcon) {
            EXPECT_EQ(QFileInfo(Case.FileName).symLinkTarget(), ExeFileName);
        } else {
            EXPECT_EQ(Validate(Case.FileName), QString());
        }
        // The desktop icon must have the execute bit, the menu and autostart entries must not. For
        // the launcher the link is followed, so this tells about the program itself.
        EXPECT_EQ(QFileInfo(Case.FileName).isExecutable(), Case.Option != goStartMenuIcon && Case.Option != goRunAfterStartUp);
    }
    // A second reading turns the 1 set by hand into -1, the mark of an entry found on disk.
    ReadDesktopStates();
    for (const auto& Case : Cases)
        EXPECT_EQ(CommonParams[Case.Option].Num, -1);
    EXPECT_TRUE(ExecLine(Cases[3].FileName).endsWith(QStringLiteral(" -Minimized")));

    for (const auto& Case : Cases) {
        // Applying an option whose Num is 0 deletes its entry.
        CommonParams[Case.Option].Num = 0;
        ApplyDesktopOption(Case.Option);
        EXPECT_FALSE(QFileInfo::exists(Case.FileName)) << Case.FileName.toStdString();
    }
    ReadDesktopStates();
    for (const auto& Case : Cases)
        EXPECT_EQ(CommonParams[Case.Option].Num, 0);
}

// A program moved away leaves a dangling link: it reads as absent and a new
// one takes its place.
TEST_F(StartupTest, ADanglingLauncherIsReplaced)
{
    const QString Link = ShortcutFileName(skQuickLaunch);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Link).path()));
    // The target is never created, and a link can be made without it. Its folder has to exist
    // first, though, hence the mkpath above.
    ASSERT_TRUE(QFile::link(Home.Path() + QStringLiteral("gone/Tarvin"), Link));
    EXPECT_FALSE(ProgramShortcut(skQuickLaunch, saTest));
    // The old link still occupies the name, so creation has to clear it away before the new one
    // can be made.
    EXPECT_TRUE(ProgramShortcut(skQuickLaunch, saCreate));
    EXPECT_EQ(QFileInfo(Link).symLinkTarget(), ExeFileName);
}

// A desktop file that cannot be written or deleted is no error to show (the
// option shows the true state at the next start): it is logged, and no copy
// of it is left behind.
TEST_F(StartupTest, ADesktopFileThatCannotBeWrittenOrDeletedIsOnlyLogged)
{
    const TTestMainLog Log;
    // Points TempFolder at the test's home, so the listing of leftovers below sees only this
    // test's files.
    const TTempFolderGuard Temp(Home.Path());
    const QString FileName = ShortcutFileName(skDesktop);
    const QString Folder = QFileInfo(FileName).path() + u'/';
    ASSERT_TRUE(QDir().mkpath(Folder));
    const struct {
        const char* Why;
        TShortcutAction Action;
        std::function<void(TFailingFileCalls&)> Arm;
    } Cases[] = {
        {"a full disk", saCreate, [](TFailingFileCalls& Calls) { Calls.FailWrites(1); }},
        {"a folder that takes no new file", saCreate,
         [&](TFailingFileCalls& Calls) { Calls.RefuseNewFilesIn(Folder); }},
        {"a folder where nothing is deleted", saDelete,
         [&](TFailingFileCalls& Calls) { Calls.RefuseDeletesIn(Folder); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Why);
        // The log grows over all cases, so its length is kept here and only later entries are
        // searched.
        const int Logged = int(Log.Entries().size());
        // There must be an entry to delete, and it has to be made before the failing calls are set
        // up.
        if (Case.Action == saDelete) {
            ASSERT_TRUE(ProgramShortcut(skDesktop, saCreate));
        }
        // Lives for one case only. The failures must end with it, because the delete case starts
        // by creating an entry in the folder that the case before had closed to new files.
        TFailingFileCalls Calls;
        Case.Arm(Calls);
        EXPECT_FALSE(ProgramShortcut(skDesktop, Case.Action));
        EXPECT_EQ(QFileInfo::exists(FileName), Case.Action == saDelete);
        // An unfinished copy could stay in the target folder or in the temporary one, possibly
        // under a hidden name, so both are listed with hidden files. Only the refused delete may
        // leave something: the entry itself.
        const QStringList Left = QDir(Folder).entryList(QDir::Files | QDir::Hidden)
            + QDir(TempFolder).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(Left, QStringList(Case.Action == saDelete ? QStringList{QStringLiteral("Tarvin.desktop")} : QStringList()));
        const QStringList Entries = Log.Entries().mid(Logged);
        // Other lines may be logged as well; one warning that names the file is enough.
        EXPECT_TRUE(std::any_of(Entries.begin(), Entries.end(), [&](const QString& Entry) {
            return Entry.startsWith(QStringLiteral("W\t")) && Entry.contains(FileName);
        })) << Entries.join(u'\n').toStdString();
    }
}

TEST(DesktopExec, QuotesWhatTheDesktopWouldSplitOrExpand)
{
    const struct {
        const char* Argument;
        const char* Exec;
    } Cases[] = {
        {"/usr/lib/tarvin/Tarvin", "/usr/lib/tarvin/Tarvin"},
        {"/opt/my apps/Tarvin", "\"/opt/my apps/Tarvin\""},
        {"/opt/100%/Tarvin", "/opt/100%%/Tarvin"},
        {"/a/$HOME/\"q\"/`x`/b\\c", "\"/a/\\$HOME/\\\"q\\\"/\\`x\\`/b\\\\c\""},
        {"/a/it's;(x)", "\"/a/it's;(x)\""},
        {"", "\"\""},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(Case.Argument)), QString::fromUtf8(Case.Exec))
            << Case.Argument;
}

// Odd characters in the program's path still give valid entries, with
// backslashes doubled once more for the file's own escaping.
TEST_F(StartupTest, AnyProgramPathGivesAValidEntry)
{
    // The path with the backslash stands last, because the check after the loop reads the entry
    // that the last round leaves.
    const QString Paths[] = {QStringLiteral("/opt/my apps/Tarvin"), QStringLiteral("/opt/a$b \"c\" `d`/Tarvin"),
                             QStringLiteral("/opt/100%/Tarvin"), QStringLiteral("/opt/Příliš žluťoučký/Tarvin"),
                             QStringLiteral("/opt/back\\slash/Tarvin")};
    for (const QString& Path : Paths) {
        SCOPED_TRACE(Path.toStdString());
        // The entry's command is built from this global, and each round writes over the same
        // autostart file.
        ExeFileName = Path;
        ASSERT_TRUE(StartupEntry(saCreate));
        EXPECT_EQ(Validate(StartupEntryFileName()), QString());
    }
    // One backslash in the path becomes two by quoting and four by the file's escaping, which this
    // literal spells as eight.
    EXPECT_EQ(ExecLine(StartupEntryFileName()), QStringLiteral("\"/opt/back\\\\\\\\slash/Tarvin\" -Minimized"));
}

} // namespace
