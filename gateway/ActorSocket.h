#pragma once

#include "platform/UdpSocket.h"

#include <chrono>

// The socket actor frames leave from and their replies arrive on. Opened on first use and
// bound to local port 7042, where a gateway on the network expects its peers; when that port
// is taken on this machine (a simulator here, or another program) a free port serves meanwhile,
// since the gateway answers to the port a frame came from, and port 7042 is asked for again
// before the exchanges that follow, at most once a second, until it is had. The worker keeps
// one for its whole run, so a status pass costs one round trip per actor and nothing more.
// Not thread-safe: it belongs to the thread that runs the exchanges.
class CActorSocket
{
public:
    // The open socket, opening it first if need be; null when the system gives none. Called
    // at the start of each exchange, where a socket may be traded for one on port 7042: what
    // waits on the old one came before the exchange's first send and would be dropped anyway.
    CUdpSocket* Acquire();
    // The next Acquire starts on a fresh socket.
    void Close();
    // Whether the open socket holds local port 7042.
    bool HoldsActorPort() const { return m_socket.IsOpen() && m_onActorPort; }

private:
    CUdpSocket m_socket;
    bool m_onActorPort = false;
    std::chrono::steady_clock::time_point m_lastBindTry{};
};
