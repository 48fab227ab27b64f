// Whole runs of the program: what the start and the end leave behind.

#include "config/uDIniFile.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"
#include "shell/uStart.h"
#include "support/ProgramTest.h"
#include "uVersionInfo.h"

#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

namespace {
const QString ProgramVersion = QLatin1String(VersionInfo::FileVersion);

// A file that is missing or cannot be opened gives an empty string, just like an empty one, so the
// polling below may begin before the program has made its log.
QString FileText(const QString& FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
}

// Runs the program as a separate process and judges it by the log and ini file it leaves behind.
// The runs of one test share these files, so counts of log lines and the saved run count grow from
// run to run.
class WholeRunTest : public ProgramTest {
protected:
    // A start that has read its command line (once the main window exists).
    QProcess* StartUntilCommandLineRead(const QStringList& Arguments = {})
    {
        // An earlier run in the same test has left its own start line in the log, so only a higher
        // count shows that the new instance has started: with one line before, the wait lasts
        // until there are two.
        const qsizetype StartsBefore = FileText(LogFileName()).count(QStringLiteral("Started Version"));
        QProcess* Instance = Start(Arguments);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // this method has to return the process.
        EXPECT_TRUE(RunUntil([&] {
            const QString Log = FileText(LogFileName());
            return Log.count(QStringLiteral("Started Version")) > StartsBefore
                && Log.contains(QStringLiteral("Reading command line: ") + ProgramPath());
        }, ProgramDeadlineMs));
        return Instance;
    }

    // One run from start to "-Exit"; returns how long it lasted in ms.
    qint64 RunOnce()
    {
        // The clock starts before the process and is read after its end, so the result is an upper
        // bound for the run time the program may add to its statistics.
        QElapsedTimer Clock;
        Clock.start();
        QProcess* Instance = StartUntilCommandLineRead();
        EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1);
        EXPECT_TRUE(EndsNormally(Instance));
        return Clock.elapsed();
    }

    // The line break is part of the comparison, so anything logged after this line makes it fail.
    bool LogEndsWithFinished() const { return FileText(LogFileName()).endsWith(QStringLiteral("\tI\tFinished\r\n")); }
    // Reads the file anew at each call, and a missing key gives 0. Inside this fixture the name
    // hides the global RunCount that RunStatisticsTest uses.
    int64_t RunCount() const { return TDIniFile(IniFileName()).ReadNum("Statistics", "RunCount", int64_t(0)); }
};

TEST_F(WholeRunTest, FirstRunWritesConfigurationLogAndStatistics)
{
    RunOnce();

    const QString Log = FileText(LogFileName());
    // The start is compared as raw bytes because it includes the byte order mark, while FileText
    // returns decoded text.
    QFile LogFile(LogFileName());
    ASSERT_TRUE(LogFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(LogFile.readAll().startsWith("\xEF\xBB\xBF;Local Date Time\tType\tMessage\r\n")) << qPrintable(Log);
    EXPECT_TRUE(Log.contains(QStringLiteral("\tI\tStarted Version %1\r\n").arg(ProgramVersion)));
    EXPECT_TRUE(Log.endsWith(QStringLiteral("\tI\tFinished\r\n"))) << qPrintable(Log);

    TDIniFile Ini(IniFileName());
    EXPECT_EQ(Ini.ReadString("Statistics", "Version", ""), ProgramVersion);
    // The defaults passed to these reads differ from the expected values, so a key that was not
    // written fails the test.
    EXPECT_EQ(Ini.ReadNum("Statistics", "RunCount", int64_t(0)), 1);
    EXPECT_GT(Ini.ReadNum("Statistics", "ReadCount", int64_t(0)), 0) << "the phrase files were read";
    EXPECT_EQ(Ini.ReadNum("Global Options", "CheckForUpdateDaysPeriod", int64_t(0)), 14);
    EXPECT_EQ(Ini.ReadString("Options", "Language", ""), "English");
}

TEST_F(WholeRunTest, StatisticsAddUpOverTwoRunsAndTakeTheCurrentVersion)
{
    {
        // Only the version is set beforehand. The counts start from nothing, so two runs must give
        // 2, and the old version must be overwritten.
        TDIniFile Older(IniFileName());
        Older.WriteString("Statistics", "Version", "0.9.1.1");
    }
    // The order in which the two calls are evaluated does not matter, as each one waits for its
    // own instance to end.
    const qint64 Both = RunOnce() + RunOnce();

    TDIniFile Ini(IniFileName());
    EXPECT_EQ(Ini.ReadString("Statistics", "Version", ""), ProgramVersion);
    EXPECT_EQ(Ini.ReadNum("Statistics", "RunCount", int64_t(0)), 2);
    const int64_t RunTime = Ini.ReadNum("Statistics", "RunTime", int64_t(0));
    EXPECT_GT(RunTime, 0);
    EXPECT_LE(RunTime, Both) << "no run counts more than it lasted";
}

TEST(RunStatisticsTest, ReadingCountsTheRunAndWritingAddsTheTimeSinceStart)
{
    TTestFolder Folder;
    TDIniFile Ini(Folder.File("Statistics.ini"));
    Ini.WriteString("Statistics", "RunCount", "4");
    Ini.WriteString("Statistics", "RunTime", "1000");
    // These globals outlive the test, so they are set to known values first. Reading then takes
    // the 4 from the file and counts the present run, which gives 5, and keeps the saved 1000 as
    // the time of earlier runs.
    RunCount = 0;
    RunTime = 0;
    RWStatistics(&Ini, false);
    EXPECT_EQ(RunCount, 5u);
    EXPECT_EQ(PreviousRunTime, 1000);

    // The test clock starts 5 s before the tick counter wraps: the run spans
    // the wrap and still counts right.
    {
        TTestClock Clock;
        // Called while the test clock is in place, so that the start is taken from it. With 5000
        // ms left before the wrap, advancing by 7500 leaves the counter at 2500, below StartTick,
        // yet the unsigned 32-bit difference is still 7500.
        InitStart();
        Clock.Advance(7500);
        ASSERT_LT(GetTickCount32(), StartTick);
        RWStatistics(&Ini, true);
        EXPECT_EQ(RunTime, 1000 + 7500);
    }
    // Still 5: writing saves the count and does not count the run a second time.
    EXPECT_EQ(Ini.ReadString("Statistics", "RunCount", ""), "5");
    EXPECT_EQ(Ini.ReadString("Statistics", "Version", ""), ProgramVersion);

    // An empty file shows the order in which the keys are written, since no earlier key can fix a
    // place.
    TDIniFile Fresh(Folder.File("Fresh.ini"));
    RWStatistics(&Fresh, true);
    const QStringList Order = {"Version", "RunCount", "RunTime", "ReadCount", "ReadBytes", "WriteCount", "WriteBytes"};
    QStringList Keys;
    Fresh.ReadSection("Statistics", Keys);
    // QStringList::value gives an empty string past the end, so a section with too few keys fails
    // the check and does not read out of range.
    for (int i = 0; i < Order.size(); ++i)
        EXPECT_TRUE(Keys.value(i).startsWith(Order[i] + u'=')) << qPrintable(Keys.value(i));
    // Takes the start again now that the test clock is gone, or later tests in this process would
    // measure from a tick of that clock.
    InitStart();
}

TEST(CommonSettingsTest, CheckValuesKeepTheirLowestBitAndOthersTheirRange)
{
    TTestFolder Folder;
    // RWCommon works on the global MainIni, so the test puts its own file there and keeps the
    // former pointer to restore it.
    TDIniFile* Saved = MainIni;
    MainIni = new TDIniFile(Folder.File("Common.ini"));
    // -1 has all its bits set, so keeping the lowest gives 1. The 999 below is above the upper
    // limit and comes back as 365.
    MainIni->WriteString("Global Options", "DesktopIcon", "-1");
    MainIni->WriteString("Global Options", "CheckForUpdateDaysPeriod", "999");
    MainIni->WriteString("Options", "ViewSplashScreen", "0");
    CommonMenu->RWCommon(false);
    EXPECT_EQ(CommonParams[goDesktopIcon].Num, 1);
    EXPECT_EQ(CommonParams[goCheckForUpdateDaysPeriod].Num, 365);
    EXPECT_EQ(CommonParams[goShowSplashScreenWhenApplicationStarts].Num, 0) << "an older key gives the default";
    // Writing moves the value to the new section and key and removes the old key, so the old one
    // cannot be read again at the next start.
    CommonMenu->RWCommon(true);
    EXPECT_FALSE(MainIni->ValueExists("Options", "ViewSplashScreen"));
    EXPECT_EQ(MainIni->ReadString("Global Options", "ShowSplashScreenWhenApplicationStarts", ""), "0");
    delete MainIni;
    MainIni = Saved;
    // The read above changed CommonParams, so the common part is freed and set up again, after
    // MainIni points to its former object.
    FreeCommon();
    InitCommon();
}

// Logout, kill, Ctrl+C and a closed terminal end the program as "Exit" does.
TEST_F(WholeRunTest, EndSignalsSaveAndFinishLikeExit)
{
    // The three runs share one ini file, so the saved count must be 1, 2 and 3. A signal that
    // ended the process without the final save would leave the count one behind.
    int64_t Runs = 0;
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Signal);
        QProcess* Instance = StartUntilCommandLineRead();
        ASSERT_EQ(kill(pid_t(Instance->processId()), Signal), 0);
        EXPECT_TRUE(EndsNormally(Instance));
        EXPECT_TRUE(LogEndsWithFinished());
        EXPECT_EQ(RunCount(), ++Runs) << "the final save was made";
    }
}

// An unknown parameter's warning is open, before the main loop has started,
// when the request comes; it ends the program all the same.
TEST_F(WholeRunTest, EndRequestsEndTheProgramWhileAMessageIsOpen)
{
    // Two ways to ask for the end: QProcess::terminate, which sends SIGTERM on Unix, and a second
    // start with "-Exit", which must itself return 1.
    const std::function<void(QProcess*)> Requests[] = {
        [](QProcess* Instance) { Instance->terminate(); },
        [this](QProcess*) { EXPECT_EQ(Run({QStringLiteral("-Exit")}), 1); },
    };
    int64_t Runs = 0;
    for (const auto& Request : Requests) {
        QProcess* Instance = StartUntilCommandLineRead({QStringLiteral("-Unknown")});
        ASSERT_TRUE(RunUntil([&] { return FileText(LogFileName()).contains(QStringLiteral("command line parameter")); },
                             ProgramDeadlineMs));
        Request(Instance);
        EXPECT_TRUE(EndsNormally(Instance));
        EXPECT_TRUE(LogEndsWithFinished());
        EXPECT_EQ(RunCount(), ++Runs);
    }
}

} // namespace
