#include "platform/uLocalSocket.h"

#include "platform/uPosixFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr qsizetype HeaderSize = 4;
// What one read takes at most: the GUI thread reads a long message in a few
// calls.
constexpr qsizetype ReadChunk = 65536;

int MakeAddress(const QString& Path, sockaddr_un& Address)
{
    const QByteArray Name = QFile::encodeName(Path);
    Address = {};
    Address.sun_family = AF_UNIX;
    if (Name.isEmpty() || size_t(Name.size()) >= sizeof Address.sun_path)
        return ENAMETOOLONG;
    std::copy(Name.begin(), Name.end(), Address.sun_path);
    return 0;
}

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Closes the descriptor when the scope ends.
struct TSocketGuard {
    int Handle;
    ~TSocketGuard()
    {
        if (Handle >= 0)
            close(Handle);
    }
};

// Waits until Handle is ready for Events or Deadline passes.
int WaitFor(int Handle, short Events, const QDeadlineTimer& Deadline)
{
    for (;;) {
        pollfd Poll = {Handle, Events, 0};
        const int Ready = poll(&Poll, 1, int(std::min<qint64>(Deadline.remainingTime(), INT_MAX)));
        if (Ready > 0)
            return 0; // a hang-up or error shows in the call that follows
        if (Ready == 0)
            return ETIMEDOUT;
        if (errno != EINTR)
            return LastError();
    }
}

int SendAll(int Handle, const QByteArray& Bytes, const QDeadlineTimer& Deadline)
{
    qsizetype Done = 0;
    while (Done < Bytes.size()) {
        // MSG_NOSIGNAL: a listener that goes away must not end this process.
        const ssize_t Sent = send(Handle, Bytes.constData() + Done, size_t(Bytes.size() - Done), MSG_NOSIGNAL);
        if (Sent > 0)
            Done += Sent;
        else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (const int Error = WaitFor(Handle, POLLOUT, Deadline))
                return Error;
        } else if (errno != EINTR)
            return LastError();
    }
    return 0;
}

int ReceiveByte(int Handle, const QDeadlineTimer& Deadline, char& Byte)
{
    for (;;) {
        const ssize_t Got = recv(Handle, &Byte, 1, 0);
        if (Got == 1)
            return 0;
        if (Got == 0)
            return ECONNRESET;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (const int Error = WaitFor(Handle, POLLIN, Deadline))
                return Error;
        } else if (errno != EINTR)
            return LastError();
    }
}
} // namespace

TLocalConnection::~TLocalConnection() { close(FHandle); }

qsizetype TLocalConnection::Missing() const
{
    if (FBuffer.size() < HeaderSize)
        return HeaderSize - FBuffer.size();
    return HeaderSize + qsizetype(qFromBigEndian<quint32>(FBuffer.constData())) - FBuffer.size();
}

TLocalConnection::TState TLocalConnection::Read()
{
    for (;;) {
        if (FBuffer.size() >= HeaderSize) {
            if (qFromBigEndian<quint32>(FBuffer.constData()) > LocalMessageLimit)
                return csBroken;
            if (Missing() == 0)
                return csComplete;
        }
        const qsizetype Had = FBuffer.size();
        const qsizetype Wanted = std::min(Missing(), ReadChunk);
        FBuffer.resize(Had + Wanted);
        const ssize_t Got = recv(FHandle, FBuffer.data() + Had, size_t(Wanted), 0);
        const int Error = Got < 0 ? errno : 0;
        FBuffer.resize(Had + std::max<qsizetype>(Got, 0));
        if (Got > 0 || Error == EINTR)
            continue;
        if (Error == EAGAIN || Error == EWOULDBLOCK)
            return csReading;
        return csBroken; // closed early, or failed
    }
}

QByteArray TLocalConnection::Message() const { return FBuffer.mid(HeaderSize); }

bool TLocalConnection::Answer(char Byte) { return send(FHandle, &Byte, 1, MSG_NOSIGNAL) == 1; }

int TLocalListener::Listen(const QString& Path)
{
    Close();
    sockaddr_un Address;
    if (const int Error = MakeAddress(Path, Address))
        return Error;
    TSocketGuard Socket{NewSocket()};
    if (Socket.Handle < 0)
        return LastError();
    // bind() gives the file the socket's own mode (less the umask): set
    // before, there is no moment in which others could connect. The umask
    // itself is the whole process's, so it is left alone.
    if (fchmod(Socket.Handle, S_IRUSR | S_IWUSR) != 0
        || bind(Socket.Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0)
        return LastError();
    if (listen(Socket.Handle, SOMAXCONN) != 0) {
        const int Error = LastError();
        unlink(Address.sun_path);
        return Error;
    }
    FHandle = std::exchange(Socket.Handle, -1);
    FPath = Path;
    return 0;
}

std::unique_ptr<TLocalConnection> TLocalListener::Accept()
{
    if (FHandle < 0)
        return nullptr;
    int Handle;
    do
        Handle = accept4(FHandle, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    while (Handle < 0 && errno == EINTR);
    return Handle >= 0 ? std::make_unique<TLocalConnection>(Handle) : nullptr;
}

void TLocalListener::Close()
{
    if (FHandle < 0)
        return;
    close(FHandle);
    FHandle = -1;
    QFile::remove(FPath);
}

int LocalExchange(const QString& Path, const QByteArray& Message, const QDeadlineTimer& Deadline, char& Answer)
{
    sockaddr_un Address;
    if (const int Error = MakeAddress(Path, Address))
        return Error;
    const TSocketGuard Socket{NewSocket()};
    if (Socket.Handle < 0)
        return LastError();
    // A local connect does not wait: it succeeds at once or fails (EAGAIN
    // when the listener's queue is full, to be tried again).
    if (connect(Socket.Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0)
        return LastError();
    QByteArray Frame(HeaderSize, '\0');
    qToBigEndian<quint32>(quint32(Message.size()), Frame.data());
    Frame += Message;
    if (const int Error = SendAll(Socket.Handle, Frame, Deadline))
        return Error;
    return ReceiveByte(Socket.Handle, Deadline, Answer);
}
