#include "gateway/ActorSocket.h"

#include "gateway/Protocol.h"

CUdpSocket* CActorSocket::Acquire()
{
    if (m_socket.IsOpen())
        return &m_socket;
    if (!m_socket.Open())
        return nullptr;
    // A port taken elsewhere leaves the socket unbound; its first send picks a free port.
    m_socket.Bind(in_addr{htonl(INADDR_ANY)}, kActorPort);
    return &m_socket;
}
