#include "shell/uMultiIns.h"

#include "controls/uDForm.h"
#include "files/uParams.h"
#include "messages/uMsg.h"
#include "platform/uEnvironment.h"
#include "platform/uInstanceLock.h"
#include "platform/uPeerCredentials.h"
#include "platform/uRuntimeFolder.h"
#include "shell/uCommon.h"
#include "shell/uProjectInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <utility>

// The hand-over: the second start sends the length of its command line as four
// bytes (big-endian) and the command line in UTF-8; the instance answers with
// one acknowledgement byte once it has the whole text, then acts on it.

namespace {
constexpr char Acknowledgement = '\x06';
constexpr qint64 HeaderSize = 4;
// Long enough for a running instance on a busy machine to reach its event loop.
constexpr int HandOverDeadlineMs = 20000;
constexpr unsigned long RetryPauseMs = 25;

TInstanceLock Lock;
QLocalServer* Server = nullptr;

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

// Called on every arrival of data; acts once the whole text is there.
void ReadHandOver(QLocalSocket* Socket)
{
    const QByteArray Header = Socket->peek(HeaderSize);
    if (Header.size() < HeaderSize)
        return;
    const quint32 Length = qFromBigEndian<quint32>(Header.constData());
    if (Socket->bytesAvailable() < HeaderSize + qint64(Length))
        return;
    QObject::disconnect(Socket, &QLocalSocket::readyRead, nullptr, nullptr);
    Socket->skip(HeaderSize);
    const QString CommandLine = QString::fromUtf8(Socket->read(Length));
    Socket->write(&Acknowledgement, 1);
    Socket->disconnectFromServer();
    // Out of the socket's signal: the parameters may end the program.
    QMetaObject::invokeMethod(qApp, [CommandLine] { ActOnHandOver(CommandLine); }, Qt::QueuedConnection);
}

void AcceptHandOvers()
{
    while (QLocalSocket* Socket = Server->nextPendingConnection()) {
        QObject::connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
        if (!PeerIsSameUser(Socket->socketDescriptor())) {
            Socket->abort();
            Socket->deleteLater();
            continue;
        }
        QObject::connect(Socket, &QLocalSocket::readyRead, Socket, [Socket] { ReadHandOver(Socket); });
        ReadHandOver(Socket);
    }
}

void StopServing()
{
    delete Server;
    Server = nullptr;
}

void ServeHandOvers()
{
    // Only the lock holder gets here, so a socket file is what a crashed
    // instance left behind.
    QLocalServer::removeServer(SocketName);
    Server = new QLocalServer;
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!Server->listen(SocketName)) {
        ErrorMsg(QStringLiteral("Single-instance socket %1 can't be opened: %2"), {SocketName, Server->errorString()});
        StopServing();
        return;
    }
    QObject::connect(Server, &QLocalServer::newConnection, Server, AcceptHandOvers);
    // Once the event loop is over nothing would answer, so later starts wait
    // for the lock instead.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, Server, &QLocalServer::close);
}

bool HandOver(const QString& Name, const QByteArray& CommandLine, const QDeadlineTimer& Deadline)
{
    QLocalSocket Socket;
    Socket.connectToServer(Name);
    if (!Socket.waitForConnected(int(Deadline.remainingTime())))
        return false;
    QByteArray Header(HeaderSize, '\0');
    qToBigEndian<quint32>(quint32(CommandLine.size()), Header.data());
    Socket.write(Header + CommandLine);
    while (Socket.bytesToWrite() > 0)
        if (!Socket.waitForBytesWritten(int(Deadline.remainingTime())))
            return false;
    while (Socket.bytesAvailable() < 1)
        if (!Socket.waitForReadyRead(int(Deadline.remainingTime())))
            return false;
    char Answer = 0;
    return Socket.getChar(&Answer) && Answer == Acknowledgement;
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
