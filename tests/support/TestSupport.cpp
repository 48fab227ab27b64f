/*
 * Gives tests their own files, log, message answers, clock and event loop. The file helpers throw
 * when setup fails, while Read returns empty bytes for a file it can't open. The log, message and
 * clock objects change program-wide state in their constructors. Their destructors free the log,
 * install the hook that fails the test on a message, or clear the clock source; they don't bring
 * back what was there before.
 */
#include "support/TestSupport.h"

#include "controls/uDTimer.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"
#include "platform/uClock.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

TTestFolder::TTestFolder() : FPath(FDir.path() + u'/')
{
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TTestFolder::Write(const QString& Name, const QByteArray& Content) const
{
    QFile Target(File(Name));
    if (!Target.open(QIODevice::WriteOnly) || Target.write(Content) != Content.size())
        throw std::runtime_error("cannot write a test file");
}

QByteArray TTestFolder::Read(const QString& Name) const
{
    QFile Source(File(Name));
    if (!Source.open(QIODevice::ReadOnly))
        return {};
    return Source.readAll();
}

// Takes only the files directly in Source. QFile::copy doesn't overwrite, so a name already
// present in the target folder throws.
void TTestFolder::CopyFiles(const QString& Source, const QString& Name) const
{
    const QDir From(Source);
    if (!QDir().mkpath(File(Name)))
        throw std::runtime_error("cannot create a test folder");
    for (const QString& Entry : From.entryList(QDir::Files))
        if (!QFile::copy(From.filePath(Entry), File(Name) + u'/' + Entry))
            throw std::runtime_error("cannot copy a test file");
}

TTempFolderGuard::TTempFolderGuard(const QString& Folder) : FAt(TempFolder, Folder + QStringLiteral("tmp/"))
{
    QDir().mkpath(TempFolder);
}

TTestMainLog::TTestMainLog()
{
    FreeMainLog();
    MainLog = new TLog(FFolder.File(QStringLiteral("Tarvin.log")), mlInformation, true);
}

TTestMainLog::~TTestMainLog() { FreeMainLog(); }

QStringList TTestMainLog::Entries() const
{
    QStringList Result;
    const QString Text = QString::fromUtf8(FFolder.Read(QStringLiteral("Tarvin.log")));
    // Keeps what follows the first tab: "a\tb\tc" becomes "b\tc", and a line without a tab gives
    // an empty entry.
    for (const QString& Line : Text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!Line.startsWith(u'\uFEFF') && !Line.startsWith(u';'))
            Result += Line.section(u'\t', 1);
    return Result;
}

TMessageAnswers::TMessageAnswers(QString Caption) : FCaption(std::move(Caption))
{
    // The hook holds this, so it must be replaced before the object goes. A caption that is not
    // among the buttons answers -1.
    SetMsgDlgAnswerHook([this](const QString& Text, const QStringList& Params, TMessageLevel Level,
                               const QStringList& Buttons) {
        FShown.push_back({Text, Params, Level, Buttons});
        return int(Buttons.indexOf(FCaption));
    });
}

TMessageAnswers::~TMessageAnswers() { InstallUnexpectedMessageHook(); }

void InstallUnexpectedMessageHook()
{
    SetMsgDlgAnswerHook([](const QString& Text, const QStringList& Params, TMessageLevel, const QStringList& Buttons) {
        ADD_FAILURE() << "Unexpected message: " << qUtf8Printable(ReplaceParam(Text, Params));
        return int(Buttons.indexOf(QStringLiteral("&Ignore")));
    });
}

TRealMessageWindow::TRealMessageWindow() { SetMsgDlgAnswerHook(nullptr); }

TRealMessageWindow::~TRealMessageWindow() { InstallUnexpectedMessageHook(); }

bool RunUntil(const std::function<bool()>& Done, int TimeoutMs)
{
    QEventLoop Loop;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (Done())
            Loop.quit();
    });
    Poll.start(5);
    QTimer::singleShot(TimeoutMs, &Loop, &QEventLoop::quit);
    if (!Done())
        Loop.exec();
    // Asked once more, so a condition met just as the time ran out still counts. Done must
    // therefore bear repeated calls.
    return Done();
}

// In nanoseconds, 5 seconds short of 2^32 milliseconds, so a 32-bit millisecond count wraps soon
// after a test starts.
TTestClock::TTestClock() : FNow((int64_t(1) << 32) * 1'000'000 - 5'000'000'000)
{
    SetClockSource([this] { return FNow; });
}

TTestClock::~TTestClock() { SetClockSource(nullptr); }

void TTestClock::RunTimers(int64_t Milliseconds, int64_t StepMs)
{
    // Advances in whole steps: 25 ms in steps of 10 moves the clock by 30. StepMs must be above
    // zero for the loop to end.
    for (int64_t Done = 0; Done < Milliseconds; Done += StepMs) {
        Advance(StepMs);
        if (TDIdleTimer* Idle = IdleTimer())
            Idle->IdlePass();
    }
}

qreal TestRatio() { return qApp->devicePixelRatio(); }

QRgb LogicalPixel(const QImage& Image, int X, int Y)
{
    const qreal Ratio = Image.devicePixelRatio();
    // At a ratio of 1.5, logical X 3 gives 4.5 and reads device column 5.
    return Image.pixel(qRound(X * Ratio), qRound(Y * Ratio));
}

QString SourcePath(const QString& Name) { return QStringLiteral(TARVIN_SOURCE_DIR "/") + Name; }

QString ProgramPath() { return QString::fromUtf8(TARVIN_PROGRAM); }

QString HelperPath(const QString& Name) { return QStringLiteral(TARVIN_TEST_HELPERS_DIR "/") + Name; }
