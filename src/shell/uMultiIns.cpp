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
#include "platform/uWindowSystem.h"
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
// length-prefixed message, followed by a NUL and its activation token when it
// has one (a command line holds no NUL); the instance answers with one
// acknowledgement byte once it has the whole text, then acts on it.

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

QByteArray HandOverMessage(const QString& CommandLine, const QString& ActivationToken)
{
    QByteArray Message = CommandLine.toUtf8();
    if (!ActivationToken.isEmpty())
        Message += '\0' + ActivationToken.toUtf8();
    return Message;
}

void ActOnHandOver(const QByteArray& Message)
{
    const qsizetype End = Message.indexOf('\0');
    const QByteArrayView CommandLine = End < 0 ? Message : Message.first(End);
    if (TDForm* MainForm = ApplicationMainForm())
        BringMainFormForward(MainForm, End < 0 ? QString() : QString::fromUtf8(Message.sliced(End + 1)));
    ReadCommandLine(QString::fromUtf8(CommandLine));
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
            // Out of the notifier's signal: the parameters may end the program.
            QMetaObject::invokeMethod(qApp, [Message = Connection->Message()] { ActOnHandOver(Message); },
                                      Qt::QueuedConnection);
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

bool HandOver(const QString& Name, const QByteArray& Message, const QDeadlineTimer& Deadline)
{
    char Answer = 0;
    return LocalExchange(Name, Message, Deadline, Answer) == 0 && Answer == Acknowledgement;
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
    const QByteArray Message = HandOverMessage(ProgramCommandLine(), StartActivationToken());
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
        if (HandOver(SocketName, Message, Deadline))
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

void BringMainFormForward(QWidget* MainForm, const QString& ActivationToken)
{
    if (MainForm->isMinimized() && !MainForm->isHidden())
        return;
    ActivateWithToken(ActivationToken, [MainForm] {
        if (MainForm->isHidden())
            MainForm->show();
        else {
            MainForm->raise();
            MainForm->activateWindow();
        }
    });
}

void FinalizeSingleInstance()
{
    StopServing();
    Lock.Release();
    Claim = clUnclaimed;
}
