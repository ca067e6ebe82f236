#pragma once

#include "platform/UdpSocket.h"

// The socket actor frames leave from and their replies arrive on. Opened on first use and
// bound to local port 7042, where a gateway on the network expects its peers; when that port
// is taken on this machine (a simulator here, or another program) any free port serves, since
// the gateway answers to the port a frame came from. The worker keeps one for its whole run,
// so a status pass costs one round trip per actor and nothing more. Not thread-safe: it
// belongs to the thread that runs the exchanges.
class CActorSocket
{
public:
    // The open socket, opening it first if need be; null when the system gives none.
    CUdpSocket* Acquire();
    // The next Acquire starts on a fresh socket.
    void Close() { m_socket.Close(); }

private:
    CUdpSocket m_socket;
};
