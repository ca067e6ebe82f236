#include "platform/UdpSocket.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

bool CUdpSocket::Open()
{
    // Opening again first closes the previous descriptor, so none is leaked.
    Close();
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return m_fd >= 0;
}

void CUdpSocket::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_receiveTimeoutMs = -1;
    m_localPort = 0;
}

void CUdpSocket::Swap(CUdpSocket& other)
{
    std::swap(m_fd, other.m_fd);
    std::swap(m_receiveTimeoutMs, other.m_receiveTimeoutMs);
    std::swap(m_localPort, other.m_localPort);
}

bool CUdpSocket::Bind(in_addr address, uint16_t port)
{
    const sockaddr_in local = MakeSocketAddress(address, port);
    // With port 0 the kernel picks a free port, which LocalPort then reports.
    return m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

uint16_t CUdpSocket::LocalPort() const
{
    if (m_localPort != 0 || m_fd < 0)
        return m_localPort;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    // An unbound socket has no port until its first send; that zero is not remembered.
    m_localPort = ntohs(local.sin_port);
    return m_localPort;
}

bool CUdpSocket::SendTo(const sockaddr_in& peer, const uint8_t* data, size_t size)
{
    if (m_fd < 0)
        return false;
    const ssize_t sent =
        ::sendto(m_fd, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    return sent == ssize_t(size);
}

long CUdpSocket::ReceiveFrom(uint8_t* buffer, size_t capacity, sockaddr_in& sender)
{
    if (m_fd < 0)
        return -2;
    sender = sockaddr_in{};
    socklen_t length = sizeof sender;
    // MSG_DONTWAIT applies to this call alone, so a time limit set by ReceiveWithin plays no part
    // here.
    const ssize_t received =
        ::recvfrom(m_fd, buffer, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &length);
    if (received >= 0)
        return long(received);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return -1;
    return -2;
}

long CUdpSocket::ReceiveWithin(uint8_t* buffer, size_t capacity, sockaddr_in& sender, int timeoutMs)
{
    // A receive timeout of zero would mean no timeout at all.
    const int wait = timeoutMs < 1 ? 1 : timeoutMs;
    sender = sockaddr_in{};
    // Polling no descriptors is a plain sleep, which keeps a loop around this call from spinning
    // while the socket is closed.
    if (m_fd < 0) {
        ::poll(nullptr, 0, wait);
        return -1;
    }
    if (wait != m_receiveTimeoutMs) {
        // Split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
        const timeval limit{wait / 1000, (wait % 1000) * 1000};
        if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
            return -2;
        m_receiveTimeoutMs = wait;
    }
    socklen_t length = sizeof sender;
    const ssize_t received =
        ::recvfrom(m_fd, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (received >= 0)
        return long(received);
    // An expired limit shows up as EAGAIN. A signal also ends the wait with -1, possibly before
    // the time is up.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return -1;
    return -2;
}

sockaddr_in MakeSocketAddress(in_addr address, uint16_t port)
{
    // Zeroed first so the structure's padding is clear; the address is already in network order,
    // so only the port is converted.
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr = address;
    return result;
}
