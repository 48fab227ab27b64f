#pragma once
// Tests that run the real program as separate processes.

#include "support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Generous: the machine may be busy with several builds.
constexpr int ProgramDeadlineMs = 90000;

// Every process runs headless, with its runtime and configuration folders in
// a fresh temporary folder, so that it never meets a real instance.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Runtime() const { return Folder.File(QStringLiteral("runtime")); }
    QString Config() const { return Folder.File(QStringLiteral("config")); }
    // The program's files under the configuration folder.
    QString IniFileName() const { return Config() + QStringLiteral("/Velkor/Tarvin/Tarvin.ini"); }
    QString LogFileName() const { return Config() + QStringLiteral("/Velkor/Tarvin/Log/Tarvin.log"); }

    QProcess* Start(const QStringList& Arguments = {}, const QString& Program = ProgramPath());
    // The exit code of a start that runs to its end.
    int Run(const QStringList& Arguments, const QString& Program = ProgramPath());
    static bool EndsNormally(QProcess* Process);

    TTestFolder Folder;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> Processes;
};
