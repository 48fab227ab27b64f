#include "shell/uMultiIns.h"

#include "controls/uDForm.h"
#include "files/uParams.h"
#include "messages/uMsg.h"
#include "platform/uEnvironment.h"
#include "platform/uErrorText.h"
#include "platform/uInstanceLock.h"
#include "platform/uLocalSocket.h"
#include "platform/uPeerCredentials.h"
#include "platform/uRuntimeFolder.h"
#include "shell/uCommon.h"
#include "shell/uProjectInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <memory>
#include <utility>

// The hand-over: the second start sends its command line in UTF-8 as one
// length-prefixed message; the instance answers with one acknowledgement byte
// once it has the whole text, then acts on it.

namespace {
constexpr char Acknowledgement = '\x06';
// Long enough for a running instance on a busy machine to reach its event loop.
constexpr int HandOverDeadlineMs = 20000;
constexpr unsigned long RetryPauseMs = 25;

TInstanceLock Lock;
TLocalListener Listener;
// Watches the listener; the watchers of open hand-overs are its children.
QSocketNotifier* ListenerWatcher = nullptr;

// Socket paths are short (108 bytes), so the files are named by a digest of
// the instance name.
QString InstanceFileBase(const QString& Folder)
{
    const QByteArray Digest = QCryptographicHash::hash(InstanceName().toUtf8(), QCryptographicHash::Sha256);
    return Folder + GetProjectInfo(piInternalName) + u'-' + QString::fromLatin1(Digest.toHex().left(32));
}

enum TClaim { clUnclaimed, clInstance, clUnguarded, clHandedOver, clNoAnswer };

TClaim Claim = clUnclaimed;
QString SocketName;
// Found while claiming, reported once messages can be shown.
QList<TRefusedFolder> RefusedFolders;
int LockErrorCode = 0;

void ActOnHandOver(const QString& CommandLine)
{
    if (TDForm* MainForm = ApplicationMainForm())
        BringMainFormForward(MainForm);
    ReadCommandLine(CommandLine);
}

// Reads whatever arrives; acts once the whole text is there. A connection
// that sends something else or closes early is dropped.
void ServeHandOver(std::unique_ptr<TLocalConnection> Received)
{
    if (!PeerIsSameUser(Received->Handle()))
        return;
    auto* Watcher = new QSocketNotifier(Received->Handle(), QSocketNotifier::Read, ListenerWatcher);
    QObject::connect(Watcher, &QSocketNotifier::activated, Watcher,
                     [Watcher, Connection = std::shared_ptr<TLocalConnection>(std::move(Received))]() mutable {
        switch (Connection->Read()) {
        case TLocalConnection::csReading:
            return;
        case TLocalConnection::csComplete: {
            Connection->Answer(Acknowledgement);
            const QString CommandLine = QString::fromUtf8(Connection->Message());
            // Out of the notifier's signal: the parameters may end the program.
            QMetaObject::invokeMethod(qApp, [CommandLine] { ActOnHandOver(CommandLine); }, Qt::QueuedConnection);
            break;
        }
        case TLocalConnection::csBroken:
            break;
        }
        // Closed now: a deferred delete posted during start-up waits for the
        // end of the event loop.
        Watcher->setEnabled(false);
        Connection.reset();
        Watcher->deleteLater();
    });
}

void AcceptHandOvers()
{
    while (std::unique_ptr<TLocalConnection> Connection = Listener.Accept())
        ServeHandOver(std::move(Connection));
}

void StopServing()
{
    delete ListenerWatcher;
    ListenerWatcher = nullptr;
    Listener.Close();
}

void ServeHandOvers()
{
    // Only the lock holder gets here, so a socket file is what a crashed
    // instance left behind.
    QFile::remove(SocketName);
    if (const int Error = Listener.Listen(SocketName)) {
        ErrorMsg(QStringLiteral("Single-instance socket %1 can't be opened: %2"), {SocketName, ErrnoText(Error)});
        return;
    }
    ListenerWatcher = new QSocketNotifier(Listener.Handle(), QSocketNotifier::Read);
    QObject::connect(ListenerWatcher, &QSocketNotifier::activated, ListenerWatcher, AcceptHandOvers);
    // Once the event loop is over nothing would answer, so later starts wait
    // for the lock instead.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, ListenerWatcher, [] {
        ListenerWatcher->setEnabled(false);
        Listener.Close();
    });
}

bool HandOver(const QString& Name, const QByteArray& CommandLine, const QDeadlineTimer& Deadline)
{
    char Answer = 0;
    return LocalExchange(Name, CommandLine, Deadline, Answer) == 0 && Answer == Acknowledgement;
}
} // namespace

QString InstanceName() { return ExecutablePath(); }

bool ClaimSingleInstance()
{
    const TRuntimeFolder Folder = UserRuntimeFolder(GetProjectInfo(piInternalName));
    RefusedFolders = Folder.Refused;
    if (Folder.Path.isEmpty())
        return (Claim = clUnguarded), true;
    const QString Base = InstanceFileBase(Folder.Path);
    const QString LockName = Base + QStringLiteral(".lock");
    SocketName = Base + QStringLiteral(".socket");
    const QByteArray CommandLine = ProgramCommandLine().toUtf8();
    const QDeadlineTimer Deadline(HandOverDeadlineMs);
    // The lock decides between simultaneous starts; the loser hands over. A
    // holder that is still starting or already ending does not answer yet, so
    // both are tried again until the holder answers or goes.
    for (;;) {
        switch (Lock.TryAcquire(LockName)) {
        case TInstanceLock::lrAcquired:
            return (Claim = clInstance), true;
        case TInstanceLock::lrFailed:
            LockErrorCode = Lock.ErrorCode();
            return (Claim = clUnguarded), true;
        case TInstanceLock::lrHeldElsewhere:
            break;
        }
        if (HandOver(SocketName, CommandLine, Deadline))
            return (Claim = clHandedOver), false;
        if (Deadline.hasExpired())
            return (Claim = clNoAnswer), true;
        QThread::msleep(RetryPauseMs);
    }
}

bool InitSingleInstance()
{
    if (Claim == clUnclaimed)
        ClaimSingleInstance();
    for (const TRefusedFolder& Refused : RefusedFolders)
        ErrorMsg(QStringLiteral("Folder %1 can't be used for the single-instance check: %2."),
                 {Refused.Folder, Refused.Reason});
    RefusedFolders.clear();
    if (LockErrorCode != 0)
        ErrorMsg(std::exchange(LockErrorCode, 0));
    switch (Claim) {
    case clInstance:
        ServeHandOvers();
        return true;
    case clNoAnswer:
        ErrorMsg(QStringLiteral("The running instance %1 does not answer."), {InstanceName()});
        return false;
    case clHandedOver:
        return false;
    default:
        return true;
    }
}

void BringMainFormForward(QWidget* MainForm)
{
    if (MainForm->isHidden())
        MainForm->show();
    else if (!MainForm->isMinimized()) {
        MainForm->raise();
        MainForm->activateWindow();
    }
}

void FinalizeSingleInstance()
{
    StopServing();
    Lock.Release();
    Claim = clUnclaimed;
}
