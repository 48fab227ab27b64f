#pragma once
// Local stream sockets that carry one message each way: the client sends a
// length-prefixed message (the length as four bytes, big-endian, then the
// bytes), the server answers with one byte. The server side runs on
// non-blocking descriptors watched by the event loop; the client side blocks
// until a deadline.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <memory>

// The longest message a server takes; a longer claim ends the connection
// before anything is read or kept.
constexpr quint32 LocalMessageLimit = 1 << 20;

// One accepted connection; closed when destroyed.
class TLocalConnection {
public:
    enum TState { csReading, csComplete, csBroken };

    explicit TLocalConnection(int Handle) : FHandle(Handle) {}
    ~TLocalConnection();
    TLocalConnection(const TLocalConnection&) = delete;
    TLocalConnection& operator=(const TLocalConnection&) = delete;

    int Handle() const { return FHandle; }
    // Reads what has arrived, never waiting and never beyond the message.
    // csBroken: the peer closed before the whole message was there, the read
    // failed, or the length is beyond LocalMessageLimit.
    TState Read();
    // Valid once Read gave csComplete.
    QByteArray Message() const;
    // Without waiting: one byte always fits in the socket's buffer.
    bool Answer(char Byte);

private:
    qsizetype Missing() const;

    int FHandle;
    QByteArray FBuffer; // the header and what arrived of the message
};

// A socket file that takes connections; closing removes the file.
class TLocalListener {
public:
    TLocalListener() = default;
    ~TLocalListener() { Close(); }
    TLocalListener(const TLocalListener&) = delete;
    TLocalListener& operator=(const TLocalListener&) = delete;

    // Listens at Path; the file is the user's alone from the moment it exists.
    // A file already at Path makes it fail. Returns 0 or the errno value.
    int Listen(const QString& Path);
    // The next waiting connection, or null when none waits.
    std::unique_ptr<TLocalConnection> Accept();
    void Close();
    // The listening descriptor, to watch for waiting connections; -1 when
    // not listening.
    int Handle() const { return FHandle; }

private:
    int FHandle = -1;
    QString FPath;
};

// Connects to the listener at Path, sends Message and reads the answer, all
// before Deadline. Returns 0 with the answer, or the errno value: ETIMEDOUT
// when the deadline passed, ECONNRESET when the listener closed without an
// answer, ENOENT or ECONNREFUSED when nothing listens there, EAGAIN when the
// listener's queue is full.
int LocalExchange(const QString& Path, const QByteArray& Message, const QDeadlineTimer& Deadline, char& Answer);
