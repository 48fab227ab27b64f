/*
 * Checks the log class and the program's main log by writing entries and reading the raw file
 * back: layout, escaping, level filter, rotation, fallback names and the takeover of an older log.
 * Each test starts with fresh folders and an empty parameter table, because MainLog,
 * MainLogFileName, WorkFolder and the parameters are global. A log writes a start entry when it is
 * made and "Finished" when it ends, so the expected line counts include the header and those two.
 * Further tests let threads, or a second process run through the LogWriter helper, share one file,
 * and make writes fail through /dev/full or a file size limit.
 */
#include "FileTestFixture.h"
#include "support/FailingFileCalls.h"

#include "files/uEscape.h"
#include "files/uLog.h"
#include "files/uParams.h"
#include "messages/uMsgDlg.h"
#include "shell/uProjectInfo.h"
#include "support/TestSupport.h"
#include "values/uOutputFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
// The line end is part of the constant; comparisons with split lines chop off its two characters.
const QByteArray Header = QByteArrayLiteral(";Local Date Time\tType\tMessage\r\n");
// 2011-01-17 22:01:27.123 as days since 1899-12-30.
constexpr TDateTime SampleTime = 40560 + (22 * 3600 + 1 * 60 + 27.123) / 86400;

// A file that is missing or cannot be opened gives an empty array, which the rotation and takeover
// tests use as their sign that no file is there.
QByteArray FileBytes(const QString& FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The stamp has 23 characters and a tab follows. That places the type letter at position 24 and
// the message at 26, the offsets used throughout these tests.
bool HasTimeStamp(const QString& Line)
{
    static const QRegularExpression Stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\t)"));
    return Stamp.match(Line).hasMatch();
}

bool IsEntry(const QString& Line, QChar Type, const QString& Message)
{
    return HasTimeStamp(Line) && Line.mid(24) == Type + u'\t' + Message;
}

// What the LogWriter helper writes after "<tag> <number> ".
const QString WriterTail(50, u'ž');

// The process is returned while still running, so that two writers can overlap. Its error output
// is passed on to that of the test, where a failure inside the helper can be seen.
std::unique_ptr<QProcess> StartLogWriter(const QString& LogFile, const QString& Tag, int Count)
{
    auto Writer = std::make_unique<QProcess>();
    Writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Writer->start(HelperPath(QStringLiteral("LogWriter")), {LogFile, Tag, QString::number(Count)});
    EXPECT_TRUE(Writer->waitForStarted(60000));
    return Writer;
}

bool EndsWell(QProcess& Process)
{
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return Process.waitForFinished(180000) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}

// The numbers of the "<tag> <number> <tail>" entries per tag, in file order;
// any other line must be whole as well: a start, an end or the header.
std::map<QString, std::vector<int>> TaggedEntries(const QStringList& Lines)
{
    std::map<QString, std::vector<int>> Entries;
    for (const QString& Line : Lines) {
        if (Line == QString::fromLatin1(Header.chopped(2)))
            continue;
        const QString Message = Line.mid(26);
        EXPECT_TRUE(HasTimeStamp(Line)) << Line.toStdString();
        if (Line.mid(24, 2) == QStringLiteral("I\t")) {
            EXPECT_TRUE(Message.startsWith(QStringLiteral("Started Version ")) || Message == QStringLiteral("Finished"))
                << Line.toStdString();
            continue;
        }
        // The tail holds no space, so a whole entry splits into exactly three parts. Text lost or
        // mixed in from another writer changes their number or the tail.
        const QStringList Parts = Message.split(u' ');
        EXPECT_TRUE(Line.mid(24, 2) == QStringLiteral("W\t") && Parts.size() == 3 && Parts[2] == WriterTail)
            << Line.toStdString();
        // The expectation above does not stop the function, so the parts are counted again before
        // they are used.
        if (Parts.size() == 3)
            Entries[Parts[0]].push_back(Parts[1].toInt());
    }
    return Entries;
}

// The numbers 0 to Count - 1. Comparing a whole list with it shows lost, doubled and swapped
// entries alike.
std::vector<int> Sequence(int Count)
{
    std::vector<int> Numbers(size_t(Count), 0);
    for (int i = 0; i < Count; ++i)
        Numbers[size_t(i)] = i;
    return Numbers;
}

// The program's log folders inside a fresh folder; the parameter table
// starts empty.
class TLogTest : public FileTestFixture {
protected:
    void SetUp() override
    {
        FileTestFixture::SetUp();
        // The slash at the end is needed, as file names are appended directly to WorkFolder.
        WorkFolder = Folder.File(QStringLiteral("exe/"));
        QDir().mkpath(WorkFolder);
        QDir().mkpath(Folder.File(QStringLiteral("config")));
        // The folder "Log" is not created here, because making it is part of what the log has to
        // do.
        MainLogFileName = Folder.File(QStringLiteral("config/Log/Tarvin.log"));
        FreeParams();
    }
    void TearDown() override
    {
        // Also frees the log of a test that ended early on a failed assertion. Most tests have
        // freed it by now, so the call must accept that there is none. It comes before the base
        // class cleans up, since the end of a log still writes an entry.
        FreeMainLog();
        FreeParams();
        FileTestFixture::TearDown();
    }

    // The lines of a log file behind its byte order mark, without line ends.
    static QStringList ReadLogLines(const QString& FileName)
    {
        const QByteArray Bytes = FileBytes(FileName);
        EXPECT_TRUE(Bytes.startsWith(Bom)) << FileName.toStdString();
        // Splitting only at CR LF leaves a lone CR or LF inside a line, where the comparisons
        // notice it. The empty piece behind the last line end is taken off; anything else there
        // means an unfinished line.
        QStringList Result = QString::fromUtf8(Bytes.mid(Bom.size())).split(QStringLiteral("\r\n"));
        EXPECT_EQ(Result.takeLast(), QString()) << "the last line ends with CR LF";
        return Result;
    }
    QStringList MainLogLines() const { return ReadLogLines(MainLogFileName); }
    // For a log made without CreateMainLog.
    QString LogName() const { return Folder.File(QStringLiteral("Tarvin.log")); }
    // The place beside the executable where CreateMainLog looks for an older log.
    QString OldLogName() const { return WorkFolder + QStringLiteral("Tarvin.log"); }
    static QString StartedText() { return QStringLiteral("Started Version ") + GetProjectInfo(piFileVersion); }
    // As the program's start creates it.
    static void CreateProgramLog() { CreateMainLog(GetProjectInfo(piInternalName), GetProjectInfo(piFileVersion)); }

    TFolderAt KeptWorkFolder{WorkFolder};
    TFolderAt KeptMainLogFileName{MainLogFileName};
};

TEST_F(TLogTest, FirstRunCreatesFolderAndFileAndFinishes)
{
    CreateProgramLog();
    ASSERT_NE(MainLog, nullptr);
    EXPECT_EQ(MainLog.load()->FileName(), MainLogFileName);
    EXPECT_TRUE(FileBytes(MainLogFileName).startsWith(Bom + Header));
    QStringList Lines = MainLogLines();
    // The header and the start entry are in the file while the log is still open.
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_TRUE(IsEntry(Lines[1], u'I', StartedText())) << Lines[1].toStdString();

    MainLogAdd(QStringLiteral("Příliš žluťoučký kůň"), mlWarning);
    // Writes "Finished", frees the log and sets MainLog to null, after which MainLogAdd has
    // nowhere to write.
    FreeMainLog();
    EXPECT_EQ(MainLog, nullptr);
    MainLogAdd(QStringLiteral("after the end"), mlError); // tolerated, goes nowhere

    Lines = MainLogLines();
    ASSERT_EQ(Lines.size(), 4) << Lines.join(u'|').toStdString();
    EXPECT_EQ(Lines[0] + QStringLiteral("\r\n"), QString::fromLatin1(Header));
    EXPECT_TRUE(IsEntry(Lines[1], u'I', StartedText())) << Lines[1].toStdString();
    EXPECT_TRUE(IsEntry(Lines[2], u'W', QStringLiteral("Příliš žluťoučký kůň"))) << Lines[2].toStdString();
    EXPECT_TRUE(IsEntry(Lines[3], u'I', QStringLiteral("Finished"))) << Lines[3].toStdString();
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(TLogTest, SecondRunAppendsWithoutHeader)
{
    CreateProgramLog();
    FreeMainLog();
    CreateProgramLog();
    FreeMainLog();
    const QStringList Lines = MainLogLines();
    // One header, then start and end for each of the two runs, so the second start is at index 3.
    ASSERT_EQ(Lines.size(), 5);
    EXPECT_EQ(Lines.count(QString::fromLatin1(Header.chopped(2))), 1);
    EXPECT_TRUE(IsEntry(Lines[3], u'I', StartedText())) << Lines[3].toStdString();
    EXPECT_EQ(FileBytes(MainLogFileName).count(Bom), 1);
}

TEST_F(TLogTest, EntryLayoutAndEscaping)
{
    struct TCase {
        QString Message;
        QString Written;
    };
    // Tabs and line ends are escaped because they separate columns and entries. The backslash is
    // doubled so that a path such as C:\Temp is not read back with a tab in it. The control
    // character 01 is written unchanged.
    const TCase Cases[] = {
        {QStringLiteral("a\tb"), QStringLiteral("a\\tb")},
        {QStringLiteral("one\r\ntwo"), QStringLiteral("one\\r\\ntwo")},
        {QStringLiteral("C:\\Temp\\"), QStringLiteral("C:\\\\Temp\\\\")},
        {QStringLiteral("bell\a esc\x1B"), QStringLiteral("bell\\a esc\\e")},
        {QStringLiteral("ctrl\x01 ünï €"), QStringLiteral("ctrl\x01 ünï €")},
        {QString(), QString()},
    };
    {
        // The block ends the log before the file is read, so "Finished" is already there. The last
        // argument, true, has each entry written at once; false collects entries until Flush.
        TLog Log(LogName(), mlInformation, true);
        for (const TCase& Case : Cases)
            Log.Add(SampleTime, Case.Message, mlError);
    }
    const QStringList Lines = ReadLogLines(LogName());
    // The header, the start and the end make the 3; the entries begin behind the first two, at
    // index 2.
    ASSERT_EQ(Lines.size(), 3 + std::size(Cases));
    for (size_t i = 0; i < std::size(Cases); ++i) {
        const QString& Line = Lines[qsizetype(i) + 2];
        EXPECT_EQ(Line, QStringLiteral("2011-01-17 22:01:27.123\tE\t") + Cases[i].Written);
        EXPECT_EQ(RemoveEscape(Line.section(u'\t', 2)), Cases[i].Message) << "reads back";
    }
}

// The log builds its time stamps and escapes by pieces, for speed; they
// must come out exactly as DateTimeToText and AddEscape give them.
TEST_F(TLogTest, EntriesMatchTheSharedFormatters)
{
    constexpr double MSecsPerDay = 86400000;
    std::vector<TDateTime> Times;
    // Offsets from SampleTime in milliseconds. The fractions lie on both sides of a half, where
    // rounding decides the last digit, and the sizes carry the time past a second, a minute, an
    // hour and a whole day.
    for (const double Milliseconds : {0.0, 1.0, 998.6, 999.4, 999.5, 999.6, 1000.0, 1000.49, 1500.0, 59999.7,
                                      60000.2, 3599999.5, 86399999.4, 86399999.6, 86400000.0})
        Times.push_back(SampleTime + Milliseconds / MSecsPerDay);
    // Multiplying by 7919 modulo 5000 makes the offsets jump: 0, 2919, 838, 3757 and so on. Each
    // second is left and entered again, so a part of the stamp kept from the previous entry would
    // be found out.
    for (int i = 0; i < 2000; ++i) // back and forth across a few seconds
        Times.push_back(SampleTime + double((i * 7919) % 5000) / MSecsPerDay);
    // Late on 9999-12-31, the last day a year of four digits can show.
    Times.push_back(2958465.99999);
    QString AllCharacters;
    // Takes in the control characters, the backslash and accented letters. What is appended below
    // adds a doubled backslash, characters from further up and a backslash at the very end.
    for (char16_t Code = 0; Code < 0x180; ++Code)
        AllCharacters += QChar(Code);
    AllCharacters += QStringLiteral("\\\\\u20AC\uFFFF end\\");
    {
        TLog Log(LogName(), mlInformation, true);
        for (const TDateTime Time : Times)
            Log.Add(Time, QStringLiteral("x"), mlInformation);
        Log.Add(SampleTime, AllCharacters, mlInformation);
    }
    const QStringList Lines = ReadLogLines(LogName());
    // Besides the times there are the header, the start, the entry with all characters and the
    // end.
    ASSERT_EQ(Lines.size(), qsizetype(Times.size()) + 4);
    for (size_t i = 0; i < Times.size(); ++i)
        ASSERT_EQ(Lines[qsizetype(i) + 2].section(u'\t', 0, 0), DateTimeToText(Times[i], 3, ofIO)) << i;
    EXPECT_EQ(Lines[qsizetype(Times.size()) + 2].section(u'\t', 2), AddEscape(AllCharacters, true));
}

TEST_F(TLogTest, TypeLetters)
{
    {
        // The lowest level is set so that the filter lets each entry of the loop through.
        TLog Log(LogName(), mlConfirmation, true);
        for (int Level = mlConfirmation; Level <= mlNone; ++Level)
            Log.Add(SampleTime, QStringLiteral("x"), TMessageLevel(Level));
    }
    QString Letters;
    // Skips the header and the start entry and stops before "Finished", whose letter would
    // otherwise be added to the seven.
    for (const QString& Line : ReadLogLines(LogName()).mid(2, MessageLevelCount))
        Letters += Line.section(u'\t', 1, 1);
    EXPECT_EQ(Letters, QStringLiteral("CDIWEFN"));
}

TEST_F(TLogTest, LevelFilterAndLogParameter)
{
    CreateProgramLog();
    // Creating the main log registers the parameter that the two command lines below use.
    ASSERT_EQ(ParamNames, QStringList{QStringLiteral("Log")});
    EXPECT_EQ(ParamDescriptions[0],
              QStringLiteral("Logging level: Log[Confirmation|Debug|Information|Warning|Error|Fatal Error|None]"));

    EXPECT_FALSE(MainLogAccepts(mlDebug));
    EXPECT_TRUE(MainLogAccepts(mlInformation));
    MainLogAdd(QStringLiteral("hidden debug"), mlDebug);

    // The parameter is applied to the running log, so the level changes from this call on.
    ReadCommandLine(QStringLiteral("tarvin -Log=debug"));
    EXPECT_EQ(MainLog.load()->LoggingLevel(), mlDebug);
    EXPECT_TRUE(MainLogAccepts(mlDebug));
    MainLogAdd(QStringLiteral("shown debug"), mlDebug);
    MainLogAdd(QStringLiteral("second debug"), mlDebug);

    // A value of 0 means the level None, above all others, so even a fatal error is dropped.
    ReadCommandLine(QStringLiteral("tarvin /Log0"));
    EXPECT_EQ(MainLog.load()->LoggingLevel(), mlNone);
    MainLogAdd(QStringLiteral("hidden error"), mlFatalError);
    FreeMainLog();

    // Joined with line feeds, so that the searches below can include the end of an entry.
    const QString Text = MainLogLines().join(u'\n');
    EXPECT_FALSE(Text.contains(QStringLiteral("hidden")));
    EXPECT_TRUE(Text.contains(QStringLiteral("\tD\tshown debug\n")));
    EXPECT_TRUE(Text.contains(QStringLiteral("\tD\tsecond debug\n")));
    // At the debug level the log's own writes are never logged into it.
    EXPECT_FALSE(Text.contains(QStringLiteral("Writing"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("Finished"))) << "level None drops it too";
}

TEST_F(TLogTest, RotationAboveFourMebibytes)
{
    struct TCase {
        int64_t Size;
        bool ArchiveTaken;
        bool Rotated;
    };
    // The limit itself is still allowed and one byte more rotates. If the archive name is already
    // taken, the log stays where it is and grows on, since an older archive must not be
    // overwritten.
    const TCase Cases[] = {{LogRotationSize + 1, false, true}, {LogRotationSize, false, false},
                           {LogRotationSize + 1, true, false}};
    // The archive is named after the day the log was last changed, not after today.
    const QString Archive = Folder.File(QStringLiteral("config/Log/Tarvin_2011-01-17.log"));
    const QDateTime LastChange(QDate(2011, 1, 17), QTime(12, 0));
    for (const TCase& Case : Cases) {
        QDir(Folder.File(QStringLiteral("config/Log"))).removeRecursively();
        QDir().mkpath(Folder.File(QStringLiteral("config/Log")));
        // Filled up with "x" so that the file has exactly Case.Size bytes, mark and header
        // included.
        const QByteArray Old = Bom + Header + QByteArray(Case.Size - Bom.size() - Header.size(), 'x');
        Folder.Write(QStringLiteral("config/Log/Tarvin.log"), Old);
        const timespec Times[2] = {{LastChange.toSecsSinceEpoch(), 0}, {LastChange.toSecsSinceEpoch(), 0}};
        // The date is set after the content, because writing the file would move it to the
        // present.
        ASSERT_EQ(utimensat(AT_FDCWD, MainLogFileName.toLocal8Bit().constData(), Times, 0), 0);
        if (Case.ArchiveTaken)
            Folder.Write(QStringLiteral("config/Log/Tarvin_2011-01-17.log"), "taken");

        // The temporary log lives only for this statement: it opens, which is when the size is
        // checked, adds one entry and is closed again before the file is read.
        TLog(MainLogFileName, mlInformation, true).Add(QStringLiteral("next"), mlInformation);

        const QByteArray Now = FileBytes(MainLogFileName);
        if (Case.Rotated) {
            EXPECT_EQ(FileBytes(Archive), Old) << Case.Size;
            EXPECT_TRUE(Now.startsWith(Bom + Header)) << "a fresh file";
            EXPECT_EQ(ReadLogLines(MainLogFileName).size(), 4);
        } else {
            // Without rotation the new entries follow the old bytes, and no second header is
            // written.
            EXPECT_TRUE(Now.startsWith(Old)) << Case.Size;
            EXPECT_EQ(Now.count(Header), 1);
            EXPECT_EQ(FileBytes(Archive), Case.ArchiveTaken ? QByteArray("taken") : QByteArray());
        }
    }
    EXPECT_TRUE(Answers.Shown().empty());
}

// A folder in the way cannot be opened for writing, not even by root.
TEST_F(TLogTest, UnopenableFileFallsBackToNextName)
{
    struct TCase {
        int Blocked;
        const char* Used; // nullptr: every name failed
    };
    // Each name that cannot be opened makes the log add the next digit to it: Tarvin, Tarvin1,
    // Tarvin12 and on to Tarvin12345678. That makes nine names, so nine blocked ones leave none to
    // use.
    const TCase Cases[] = {{1, "Tarvin1.log"}, {2, "Tarvin12.log"}, {8, "Tarvin12345678.log"}, {9, nullptr}};
    const QString Names[] = {QStringLiteral("Tarvin"), QStringLiteral("Tarvin1"), QStringLiteral("Tarvin12"),
                             QStringLiteral("Tarvin123"), QStringLiteral("Tarvin1234"), QStringLiteral("Tarvin12345"),
                             QStringLiteral("Tarvin123456"), QStringLiteral("Tarvin1234567"),
                             QStringLiteral("Tarvin12345678")};
    for (const TCase& Case : Cases) {
        // A new folder for each case, as the blocking folders of one case would disturb the next.
        const TTestFolder Logs;
        for (int i = 0; i < Case.Blocked; ++i)
            QDir().mkpath(Logs.File(Names[i] + QStringLiteral(".log")));
        TMessageAnswers Ignore(QStringLiteral("&Ignore"));
        {
            TLog Log(Logs.File(QStringLiteral("Tarvin.log")), mlInformation, true);
            EXPECT_EQ(Log.Opened(), Case.Used != nullptr);
            // With all names blocked this call must still return. The count of questions below
            // shows that neither the entry nor the end of the log asked again.
            Log.Add(QStringLiteral("kept"), mlInformation);
        }
        EXPECT_EQ(Ignore.Shown().size(), size_t(Case.Blocked)) << "one question per name";
        if (Case.Used) {
            const QStringList Lines = ReadLogLines(Logs.File(QString::fromLatin1(Case.Used)));
            ASSERT_EQ(Lines.size(), 4) << Case.Used;
            EXPECT_TRUE(IsEntry(Lines[2], u'I', QStringLiteral("kept")));
        }
    }
}

TEST_F(TLogTest, ThreadsWriteOnlyWholeLines)
{
    CreateProgramLog();
    // This call logs an entry of its own, so the threads' entries begin at index 3 and not at 2.
    ReadCommandLine(QStringLiteral("tarvin Log=Debug")); // the file's own debug lines are then asked for too
    constexpr int ThreadCount = 8;
    constexpr int EntryCount = 1500;
    const QString Payload(300, u'ž');
    std::vector<std::thread> Threads;
    for (int t = 0; t < ThreadCount; ++t)
        Threads.emplace_back([t, &Payload] {
            // The tab is written as "\t" with a backslash. The checks split at that backslash: the
            // numbers stand before it, the letter t and the payload behind it.
            for (int i = 0; i < EntryCount; ++i)
                MainLogAdd(QStringLiteral("%1 %2\t").arg(t).arg(i) + Payload, mlWarning);
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    FreeMainLog();

    const QStringList Lines = MainLogLines();
    ASSERT_EQ(Lines.size(), 2 + ThreadCount * EntryCount + 2) << "header, start, command line, entries, end";
    // The number expected next from each thread. Threads may mix in the file, but each one's
    // entries must keep their order.
    std::vector<int> Next(ThreadCount, 0);
    for (const QString& Line : Lines.mid(3, ThreadCount * EntryCount)) {
        const QString Message = Line.mid(26);
        const QStringList Numbers = Message.section(u'\\', 0, 0).split(u' ');
        ASSERT_TRUE(HasTimeStamp(Line) && Line.mid(24, 2) == QStringLiteral("W\t")) << Line.toStdString();
        ASSERT_EQ(Numbers.size(), 2) << Line.toStdString();
        const int Thread = Numbers[0].toInt();
        ASSERT_EQ(Numbers[1].toInt(), Next[size_t(Thread)]++) << "each thread's entries in order, none lost";
        ASSERT_EQ(Message.section(u'\\', 1), u't' + Payload) << Line.toStdString();
    }
}

TEST_F(TLogTest, CollectedLinesWaitForFlush)
{
    // With false as the last argument, entries wait in memory. Before Flush the file holds only
    // the mark and the header; even the start entry is still missing.
    TLog Log(LogName(), mlInformation, false);
    Log.Add(SampleTime, QStringLiteral("collected"), mlInformation);
    // The header goes in at once: another process may be appending too.
    EXPECT_EQ(FileBytes(LogName()), Bom + Header);
    Log.Flush();
    const QStringList Lines = ReadLogLines(LogName());
    ASSERT_EQ(Lines.size(), 3);
    EXPECT_EQ(Lines[2], QStringLiteral("2011-01-17 22:01:27.123\tI\tcollected"));
}

// Two copies of the program share one log file.
TEST_F(TLogTest, TwoProcessesAppendOnlyWholeLines)
{
    constexpr int Count = 10000;
    const auto First = StartLogWriter(LogName(), QStringLiteral("A"), Count);
    const auto Second = StartLogWriter(LogName(), QStringLiteral("B"), Count);
    ASSERT_TRUE(EndsWell(*First));
    ASSERT_TRUE(EndsWell(*Second));

    const QStringList Lines = ReadLogLines(LogName());
    // One header, a start and an end from each process, and 10000 entries from each.
    ASSERT_EQ(Lines.size(), 1 + 4 + 2 * Count);
    EXPECT_EQ(Lines[0] + QStringLiteral("\r\n"), QString::fromLatin1(Header)) << "one header, at the start";
    const auto Entries = TaggedEntries(Lines);
    EXPECT_EQ(Entries.at(QStringLiteral("A")), Sequence(Count));
    EXPECT_EQ(Entries.at(QStringLiteral("B")), Sequence(Count));
    EXPECT_EQ(Lines.filter(QStringLiteral("\tI\tStarted Version ")).size(), 2);
    EXPECT_EQ(Lines.filter(QStringLiteral("\tI\tFinished")).size(), 2);
}

// A second copy starts while the first one writes to a log above the limit:
// it moves the log aside and the first one goes on in the new file, losing
// nothing.
TEST_F(TLogTest, RotationByAnotherProcessWhileThisOneWrites)
{
    TLog Log(LogName(), mlInformation, true);
    Log.SetFollowInterval({});
    {
        // The file is grown from outside while the log has it open. The limit is passed without
        // this log rotating, so moving the file aside is left to the process started below.
        QFile File(LogName());
        ASSERT_TRUE(File.open(QIODevice::Append));
        File.write(QByteArray(LogRotationSize, 'x') + "\r\n");
    }
    // Taken before the writer thread starts, so it can be compared with the beginning of the
    // archive and cut off there.
    const QByteArray Before = FileBytes(LogName());
    std::atomic<bool> Stop = false;
    std::atomic<int> Written = 0;
    std::thread Writer([&] {
        while (!Stop)
            Log.Add(QStringLiteral("T ") + QString::number(Written++) + u' ' + WriterTail, mlWarning);
    });
    const auto Other = StartLogWriter(LogName(), QStringLiteral("B"), 1000);
    // The result is only stored here. An assertion that failed now would leave the function with
    // the writer thread still running, and destroying a thread that was not joined ends the
    // program.
    const bool OtherEnded = EndsWell(*Other);
    const int AtEnd = Written;
    // At least 100 more entries after the other process has ended, so that some surely belong in
    // the new file.
    while (Written < AtEnd + 100)
        std::this_thread::yield();
    Stop = true;
    Writer.join();
    ASSERT_TRUE(OtherEnded);

    const QStringList Archives = QDir(Folder.Path()).entryList({QStringLiteral("Tarvin_*.log")});
    ASSERT_EQ(Archives.size(), 1);
    const QByteArray Archive = FileBytes(Folder.File(Archives[0]));
    ASSERT_TRUE(Archive.startsWith(Before));
    // What stood there before is cut off, because the long line of "x" is no entry.
    QStringList ArchiveLines = QString::fromUtf8(Archive.mid(Before.size())).split(QStringLiteral("\r\n"));
    EXPECT_EQ(ArchiveLines.takeLast(), QString());
    const QStringList Lines = ReadLogLines(LogName());
    EXPECT_EQ(Lines[0] + QStringLiteral("\r\n"), QString::fromLatin1(Header));
    EXPECT_EQ(Lines.count(Lines[0]), 1);

    auto Entries = TaggedEntries(ArchiveLines);
    EXPECT_EQ(Entries.count(QStringLiteral("B")), 0u) << "the other copy writes only to the new file";
    // Copied out before Entries is filled again from the new file.
    std::vector<int> Ours = Entries[QStringLiteral("T")];
    Entries = TaggedEntries(Lines);
    EXPECT_EQ(Entries[QStringLiteral("B")], Sequence(1000));
    ASSERT_FALSE(Entries[QStringLiteral("T")].empty()) << "this copy follows the name to the new file";
    // The archive's numbers followed by the new file's must give 0 to Written - 1 without a gap.
    // Written is final, as the writer has been joined.
    Ours.insert(Ours.end(), Entries[QStringLiteral("T")].begin(), Entries[QStringLiteral("T")].end());
    EXPECT_EQ(Ours, Sequence(Written)) << "in order, none lost";
}

// /dev/full fails every write with "No space left on device".
TEST_F(TLogTest, AFailedWriteAsksWithoutHoldingTheLog)
{
    TLog Log(QStringLiteral("/dev/full"), mlInformation, true);
    ASSERT_TRUE(Log.Opened());
    int Asked = 0;
    bool LogFree = false;
    std::thread Probe;
    std::atomic<bool> ProbeDone = false;
    // Set after the log was made, so that questions from its constructor are not counted.
    SetMsgDlgAnswerHook([&](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        if (++Asked == 1) {
            // A worker waits for this answer; meanwhile the log must serve
            // other threads, this one included.
            Probe = std::thread([&] {
                Log.Opened();
                ProbeDone = true;
            });
            // If the log were locked during the question, the probe would hang in its call. The
            // wait therefore ends after 10 seconds, and the entry below is added only if the log
            // proved free; otherwise this thread would block as well.
            LogFree = RunUntil([&] { return ProbeDone.load(); }, 10000);
            if (LogFree)
                Log.Add(QStringLiteral("from the GUI thread"), mlWarning);
        }
        return int(Buttons.indexOf(QStringLiteral("&Ignore")));
    });
    std::atomic<bool> WorkerDone = false;
    std::thread Worker([&] {
        Log.Add(QStringLiteral("from a worker"), mlWarning);
        WorkerDone = true;
    });
    // The worker's question is answered in this thread, so waiting with join alone would leave
    // both waiting for each other.
    EXPECT_TRUE(RunUntil([&] { return WorkerDone.load(); }));
    Worker.join();
    Probe.join();
    EXPECT_TRUE(LogFree);
    EXPECT_EQ(Asked, 2) << "the worker's entry and the GUI thread's";
    // The end's "Finished" asks after the variables above are gone.
    SetMsgDlgAnswerHook([](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        return int(Buttons.indexOf(QStringLiteral("&Ignore")));
    });
}

// Lets a file grow by only so many bytes more: the kernel writes what fits
// and fails the rest ("File too large"), as a full disk does.
class TFileSizeLimit {
public:
    TFileSizeLimit(const QString& FileName, off_t More)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write call returns an error instead, which the log can handle.
        FSavedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = FSaved;
        // Only the soft limit is lowered, so the process can raise it again without special
        // rights. It applies to any file this process writes, so an object should live only as
        // long as the write under test.
        Limit.rlim_cur = rlim_t(QFileInfo(FileName).size() + More);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &Limit), 0);
    }
    ~TFileSizeLimit()
    {
        // The limit goes first: with the old signal handling back while it still stood, a write
        // could end the process.
        Lift();
        std::signal(SIGXFSZ, FSavedSignal);
    }
    // A copy would put the limit and the signal handling back a second time, perhaps in the middle
    // of another test.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    // May be called early, from an answer, and again by the destructor; setting the saved limit
    // twice does no harm.
    void Lift() { setrlimit(RLIMIT_FSIZE, &FSaved); }

private:
    rlimit FSaved{};
    void (*FSavedSignal)(int) = SIG_DFL;
};

TEST_F(TLogTest, AnEntryThatDoesNotFitLeavesNoTornLine)
{
    TLog Log(LogName(), mlInformation, true);
    int Asked = 0;
    // Exchanged for each block below, so that one hook can give different answers.
    std::function<QString()> Answer;
    SetMsgDlgAnswerHook([&](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        ++Asked;
        return int(Buttons.indexOf(Answer()));
    });
    {
        // An entry is longer than 10 bytes, so its beginning is written and the rest fails. After
        // Ignore that beginning has to be cut off again.
        const TFileSizeLimit Limit(LogName(), 10);
        Answer = [] { return QStringLiteral("&Ignore"); };
        Log.Add(QStringLiteral("dropped"), mlWarning);
    }
    Log.Add(QStringLiteral("after the dropped one"), mlWarning);
    {
        TFileSizeLimit Limit(LogName(), 10);
        Answer = [&] {
            // The room is made while the question is open, so the repeated write succeeds. The
            // entry must then be in the file once, without the part from the first attempt.
            Limit.Lift();
            return QStringLiteral("&Retry");
        };
        Log.Add(QStringLiteral("retried"), mlWarning);
    }
    {
        // A part that cannot be taken back is ended before the next entry.
        TFailingFileCalls Calls;
        Calls.FailTruncates();
        const TFileSizeLimit Limit(LogName(), 10);
        // The previous answer refers to the limit of the block above, which no longer exists, so
        // it is replaced before the next question can come.
        Answer = [] { return QStringLiteral("&Ignore"); };
        Log.Add(QStringLiteral("torn"), mlWarning);
    }
    Log.Add(QStringLiteral("after the torn one"), mlWarning);
    // One question for each of the three entries that did not fit; the two in between were written
    // without one.
    EXPECT_EQ(Asked, 3);

    const QStringList Lines = ReadLogLines(LogName());
    ASSERT_EQ(Lines.size(), 6) << Lines.join(u'|').toStdString();
    EXPECT_TRUE(IsEntry(Lines[2], u'W', QStringLiteral("after the dropped one"))) << Lines[2].toStdString();
    EXPECT_TRUE(IsEntry(Lines[3], u'W', QStringLiteral("retried"))) << Lines[3].toStdString();
    // The limit left 10 bytes, and the first ten characters of an entry are its date.
    EXPECT_EQ(Lines[4], Lines[3].left(10)) << "the part written of the torn entry";
    EXPECT_TRUE(IsEntry(Lines[5], u'W', QStringLiteral("after the torn one"))) << Lines[5].toStdString();
}

TEST_F(TLogTest, MainLogIsFreedOnlyAfterAWorkersEntry)
{
    // Put in place directly instead of through CreateMainLog, so that the main log is one whose
    // writes fail. FreeMainLog deletes it.
    MainLog = new TLog(QStringLiteral("/dev/full"), mlInformation, true);
    std::atomic<int> Asked = 0;
    // Retry first: the worker stays inside its entry, asking again.
    SetMsgDlgAnswerHook([&](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        return int(Buttons.indexOf(++Asked == 1 ? QStringLiteral("&Retry") : QStringLiteral("&Ignore")));
    });
    std::thread Worker([] { MainLogAdd(QStringLiteral("from a worker"), mlWarning); });
    // From here on the worker is known to be inside its entry, the state in which freeing the log
    // has to wait.
    ASSERT_TRUE(RunUntil([&] { return Asked >= 1; }));
    FreeMainLog(); // answers the worker's second question before it frees
    Worker.join();
    EXPECT_EQ(MainLog, nullptr);
    EXPECT_EQ(Asked, 3) << "retry, ignore, then the end's \"Finished\"";
}

TEST(ConvertOldLogText, Cases)
{
    struct TCase {
        const char* Old;
        const char* New; // behind the header
    };
    // In the old layout the marks come first and the date follows the first tab; the new one puts
    // the date in front. Each S and F becomes a word and other characters stay, so "SFX" gives
    // "StartedFinishedX". CR LF, LF and CR all end a line, and empty lines vanish. A line without
    // a tab gets an empty date. Further tabs belong to the date and are escaped: "S", "a", "b"
    // gives the date "a\tb" with a written backslash.
    const TCase Cases[] = {
        {"", ""},
        {"S\t17.1.2011 22:01\r\nF\t17.1.2011 22:05\r\n", "17.1.2011 22:01\tI\tStarted\r\n17.1.2011 22:05\tI\tFinished\r\n"},
        {"S\ta\nF\tb", "a\tI\tStarted\r\nb\tI\tFinished\r\n"},
        {"S\ta\rF\tb\r", "a\tI\tStarted\r\nb\tI\tFinished\r\n"},
        {"\r\n\r\nS\ta\n\n\r\r", "a\tI\tStarted\r\n"},
        {"SFX\tt", "t\tI\tStartedFinishedX\r\n"},
        {"SS\tt", "t\tI\tStartedStarted\r\n"},
        {"S", "\tI\tStarted\r\n"},
        {"\tt", "t\tI\t\r\n"},
        {"S\ta\tb", "a\\tb\tI\tStarted\r\n"},
        {"a\\b\tt\\", "t\\\\\tI\ta\\\\b\r\n"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ConvertOldLogText(QString::fromUtf8(Case.Old)), LogHeaderLine + QString::fromUtf8(Case.New))
            << Case.Old;
}

TEST_F(TLogTest, OldLogBesideExecutableIsTakenOver)
{
    struct TCase {
        QByteArray Old;
        QByteArray Current; // empty: no log in the current place
        QByteArray Expected;
        bool OldRemains;
    };
    const QByteArray CurrentLog = Bom + Header + "2011-01-17 22:01:27.123\tI\tStarted Version 1\r\n";
    // An old layout is converted, one that already has the new layout is taken over byte for byte,
    // and an empty file becomes a log with only its header. In these cases the old file is gone
    // afterwards.
    const TCase Cases[] = {
        {"S\t2009-05-01 10:00:00\r\nF\t2009-05-01 11:00:00\r\n", {},
         Bom + Header + "2009-05-01 10:00:00\tI\tStarted\r\n2009-05-01 11:00:00\tI\tFinished\r\n", false},
        {CurrentLog, {}, CurrentLog, false},
        {"", {}, Bom + Header, false},
        // A log in the current place is never overwritten.
        {"S\t2009-05-01 10:00:00\r\n", CurrentLog, CurrentLog, true},
    };
    for (const TCase& Case : Cases) {
        // Removes the log of the previous case, which would otherwise count as a log in the
        // current place and prevent the takeover.
        QDir(Folder.File(QStringLiteral("config/Log"))).removeRecursively();
        Folder.Write(QStringLiteral("exe/Tarvin.log"), Case.Old);
        if (!Case.Current.isEmpty()) {
            QDir().mkpath(Folder.File(QStringLiteral("config/Log")));
            Folder.Write(QStringLiteral("config/Log/Tarvin.log"), Case.Current);
        }
        CreateProgramLog();
        FreeMainLog();
        // Creating the log registers its parameter, so the table is emptied before the next case
        // creates another.
        FreeParams();
        const QByteArray Now = FileBytes(MainLogFileName);
        // Only the beginning is compared, as the new run adds its own start and end behind the
        // text taken over.
        EXPECT_TRUE(Now.startsWith(Case.Expected)) << Now.left(200).toStdString();
        EXPECT_TRUE(Now.endsWith("\tI\tFinished\r\n"));
        EXPECT_EQ(QFile::exists(OldLogName()), Case.OldRemains);
        EXPECT_EQ(FileBytes(OldLogName()), Case.OldRemains ? Case.Old : QByteArray());
    }
    EXPECT_TRUE(Answers.Shown().empty()) << ShownTexts().join(u'|').toStdString();
}

} // namespace
