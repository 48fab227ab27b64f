/*
 * Asks the kernel, not the peer, for the user ID and compares it with this process's effective
 * one; a failed query counts as a different user.
 */
#include "platform/uPeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

bool PeerIsSameUser(qintptr SocketDescriptor)
{
    struct ucred Credentials {};
    socklen_t Size = sizeof Credentials;
    if (getsockopt(int(SocketDescriptor), SOL_SOCKET, SO_PEERCRED, &Credentials, &Size) != 0)
        return false;
    return Size == sizeof Credentials && Credentials.uid == geteuid();
}
