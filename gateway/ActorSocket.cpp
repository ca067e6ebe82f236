#include "gateway/ActorSocket.h"

#include "gateway/Protocol.h"

namespace {

// How often a socket on a stand-in port asks for port 7042 again.
constexpr std::chrono::milliseconds kBindRetryPeriod{1000};

} // namespace

CUdpSocket* CActorSocket::Acquire()
{
    if (m_socket.IsOpen() && m_onActorPort)
        return &m_socket;
    const auto now = std::chrono::steady_clock::now();
    if (m_socket.IsOpen() && now - m_lastBindTry < kBindRetryPeriod)
        return &m_socket;
    m_lastBindTry = now;

    CUdpSocket fresh;
    if (fresh.Open() && fresh.Bind(in_addr{htonl(INADDR_ANY)}, kActorPort)) {
        m_socket.Swap(fresh);
        m_onActorPort = true;
        return &m_socket;
    }
    if (m_socket.IsOpen())
        return &m_socket;
    if (!m_socket.Open())
        return nullptr;
    // Bound to a free port at once, so the socket knows its own port before its first send.
    m_socket.Bind(in_addr{htonl(INADDR_ANY)}, 0);
    m_onActorPort = false;
    return &m_socket;
}

void CActorSocket::Close()
{
    m_socket.Close();
    m_onActorPort = false;
    m_lastBindTry = {};
}
