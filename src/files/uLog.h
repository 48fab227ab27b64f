#pragma once
// The program-wide log: one UTF-8 text file per program, each entry a line
// of local date and time, type letter and escaped message, separated by tabs.

#include "files/uLogger.h"
#include "messages/uTypes.h"
#include "platform/uAppendFile.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>

// A log file larger than this is moved aside when the log starts.
constexpr int64_t LogRotationSize = 4194304;

// Several processes may append to one log file: each entry is one write() at
// the file's end, so lines never mix or overwrite each other.
class TLog : public TLogger {
public:
    // Opens FileName for appending; when it cannot be opened, the next of
    // nine names is tried (Tarvin1.log, Tarvin12.log, ...). The start line
    // names ProgramVersion.
    TLog(const QString& FileName, TMessageLevel LogLevel, bool DirectWrite, const QString& ProgramVersion = QString());
    // Writes "Finished", flushes and closes.
    ~TLog() override;

    void Add(const QString& Line, TMessageLevel MessageLevel) override;
    void Add(TDateTime LogTime, const QString& Line, TMessageLevel MessageLevel) override;
    // Writes the lines collected without direct write, then syncs the file.
    void Flush();

    // The file in use; after nine failed names the last one tried.
    const QString& FileName() const { return FFileName; }
    bool Opened() const;
    TMessageLevel LoggingLevel() const { return FLoggingLevel.load(std::memory_order_relaxed); }
    void SetLoggingLevel(TMessageLevel Value) { FLoggingLevel.store(Value, std::memory_order_relaxed); }
    // How often an entry first looks whether another process has moved the
    // file aside (a second by default; tests make it every entry).
    void SetFollowInterval(std::chrono::steady_clock::duration Value);

private:
    bool OpenWithFallbackNames();
    bool OpenAsking(const QString& Name);
    void PrepareFile(bool Rotate);
    void WriteLine(const QByteArray& Entry);
    void WriteBytes(const QByteArray& Bytes);

    QByteArray FData; // entries collected without direct write
    QString FFileName;
    TAppendFile FFile;
    bool FDirectWrite;
    std::atomic<TMessageLevel> FLoggingLevel;
    // Guards FFile, FData and FFileName between threads; never held while a
    // question is asked (a worker's question waits for the GUI thread).
    mutable std::mutex FWriteLock;
    std::chrono::steady_clock::duration FFollowInterval = std::chrono::seconds(1);
    int64_t FLastFollow; // CoarseSteadyNanoseconds of the last look
    bool FTorn = false; // the file ends inside an entry that failed
};

// Written by the GUI thread at start and end, read by any thread.
extern std::atomic<TLog*> MainLog;

// Moves or converts a log that an older release kept beside the executable
// (named after the program's InternalName), creates MainLog, which names
// ProgramVersion in its start line, and registers the "Log" command-line
// parameter.
void CreateMainLog(const QString& InternalName, const QString& ProgramVersion);
// Clears MainLog, waits until no thread is still inside an entry of it
// (serving the questions they hand to this thread), then frees the log
// (which writes "Finished").
void FreeMainLog();

void MainLogAdd(const QString& Line, TMessageLevel MessageLevel);
// False also while the calling thread is writing a log entry, so that the
// file's own debug lines are never built.
bool MainLogAccepts(TMessageLevel MessageLevel);

// ";Local Date Time\tType\tMessage\r\n", the first line of every log file.
extern const QString LogHeaderLine;
// The older log format has no header: each line is a code ("S" started,
// "F" finished) and a date-time, separated by a tab.
bool IsOldLogText(const QString& Text);
// The whole current-format text (header included) of an old-format log.
QString ConvertOldLogText(const QString& OldText);
