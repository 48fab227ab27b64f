/*
 * Talks to a local socket through plain system calls, so that nothing frames or checks the bytes.
 * FHandle carries the state: it is -1 unless the constructor connected, and Close sets it back.
 */
#include "support/RawLocalClient.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TRawLocalClient::TRawLocalClient(const QString& Path)
{
    const QByteArray Name = QFile::encodeName(Path);
    sockaddr_un Address = {};
    Address.sun_family = AF_UNIX;
    // A name must leave room for the final zero, which the cleared Address supplies.
    if (size_t(Name.size()) >= sizeof Address.sun_path)
        return;
    std::copy(Name.begin(), Name.end(), Address.sun_path);
    FHandle = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FHandle >= 0 && connect(FHandle, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0)
        Close();
}

bool TRawLocalClient::Send(const QByteArray& Bytes)
{
    qsizetype Done = 0;
    while (Done < Bytes.size()) {
        // May take only a part, hence the loop; MSG_NOSIGNAL turns a closed peer into an error
        // instead of a fatal SIGPIPE.
        const ssize_t Sent = send(FHandle, Bytes.constData() + Done, size_t(Bytes.size() - Done), MSG_NOSIGNAL);
        if (Sent <= 0)
            return false;
        Done += Sent;
    }
    return true;
}

int TRawLocalClient::ReceiveByte()
{
    pollfd Poll = {FHandle, POLLIN, 0};
    if (poll(&Poll, 1, 20000) != 1)
        return -2;
    unsigned char Byte = 0;
    return recv(FHandle, &Byte, 1, 0) == 1 ? Byte : -1;
}

void TRawLocalClient::Close()
{
    if (FHandle >= 0)
        close(FHandle);
    FHandle = -1;
}

QByteArray LengthHeader(quint32 Length)
{
    QByteArray Header(4, '\0');
    qToBigEndian(Length, Header.data());
    return Header;
}
