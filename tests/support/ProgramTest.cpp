/*
 * Prepares a private environment for the program and runs it in child processes that the fixture
 * owns. SetUp makes the folders and settings first, since Start copies the environment into each
 * process as it is at that moment. Start, Run and EndsNormally share one deadline per wait, and
 * TearDown kills whatever still runs.
 */
#include "support/ProgramTest.h"

#include "config/uDIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

void ProgramTest::SetUp()
{
    // The runtime folder is for the owner alone, as the XDG rules demand of it.
    ASSERT_TRUE(QDir().mkdir(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkdir(Config()));
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
    // The desktop entries a run may write stay in the test's folder.
    Environment.insert(QStringLiteral("HOME"), Folder.Path());
    Environment.insert(QStringLiteral("XDG_DATA_HOME"), Folder.File(QStringLiteral("data")));
    // The program's web address is not the test's to reach: no start waits on
    // the version check or on its warning.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(IniFileName()).path()));
    TDIniFile Ini(IniFileName());
    Ini.WriteString(QStringLiteral("Global Options"), QStringLiteral("AutomaticallyCheckForUpdate"), QStringLiteral("0"));
}

void ProgramTest::TearDown()
{
    for (auto& Process : Processes)
        if (Process->state() != QProcess::NotRunning) {
            Process->kill();
            // Waits for the killed process to end before its QProcess is destroyed.
            Process->waitForFinished(ProgramDeadlineMs);
        }
}

QProcess* ProgramTest::Start(const QStringList& Arguments, const QString& Program)
{
    Processes.push_back(std::make_unique<QProcess>());
    // The vector may move its entries as it grows, but the QProcess itself stays where it is, so
    // earlier pointers remain valid.
    QProcess* Process = Processes.back().get();
    Process->setProcessEnvironment(Environment);
    Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process->start(Program, Arguments);
    EXPECT_TRUE(Process->waitForStarted(ProgramDeadlineMs));
    return Process;
}

int ProgramTest::Run(const QStringList& Arguments, const QString& Program)
{
    QProcess* Process = Start(Arguments, Program);
    EXPECT_TRUE(Process->waitForFinished(ProgramDeadlineMs));
    EXPECT_EQ(Process->exitStatus(), QProcess::NormalExit);
    return Process->exitCode();
}

bool ProgramTest::EndsNormally(QProcess* Process)
{
    // The exit status and code mean something only after the process has finished, so a timeout
    // ends the check first.
    return Process->waitForFinished(ProgramDeadlineMs) && Process->exitStatus() == QProcess::NormalExit
        && Process->exitCode() == 0;
}
