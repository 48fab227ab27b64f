#pragma once
// A client of a local socket that sends raw bytes: lets a test play a peer
// that breaks the hand-over's rules, or see whether anything listens.

#include <QByteArray>
#include <QString>

class TRawLocalClient {
public:
    // Connects at once (a listener's queue takes the connection before it is
    // accepted); Connected() tells whether it worked.
    explicit TRawLocalClient(const QString& Path);
    ~TRawLocalClient() { Close(); }
    TRawLocalClient(const TRawLocalClient&) = delete;
    TRawLocalClient& operator=(const TRawLocalClient&) = delete;

    bool Connected() const { return FHandle >= 0; }
    // Blocks until every byte is sent.
    bool Send(const QByteArray& Bytes);
    // Waits for a byte: -1 when the other end closed without one, -2 when
    // none came within 20 seconds.
    int ReceiveByte();
    void Close();

private:
    int FHandle = -1;
};

// Four bytes, big-endian: the length header of a local message.
QByteArray LengthHeader(quint32 Length);
