#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

// An IPv4 datagram socket that closes itself. Never marked for broadcast and never given
// SO_REUSEADDR, so the kernel refuses broadcast destinations and two sockets never share a port.
class CUdpSocket
{
public:
    CUdpSocket() = default;
    ~CUdpSocket() { Close(); }
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    bool Open();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // Trades places with another socket (a freshly bound one taking over).
    void Swap(CUdpSocket& other);
    int Handle() const { return m_fd; }

    // Binds to the given local address and port (network order taken care of here).
    bool Bind(in_addr address, uint16_t port);
    // The local port the socket is bound to; 0 while it has none. Asked of the system once,
    // then remembered until the socket closes.
    uint16_t LocalPort() const;
    bool SendTo(const sockaddr_in& peer, const uint8_t* data, size_t size);
    // Reads one waiting datagram without blocking. Returns its length (0 for an empty
    // datagram), -1 when nothing waits, -2 when the receive failed.
    long ReceiveFrom(uint8_t* buffer, size_t capacity, sockaddr_in& sender);
    // Waits up to `timeoutMs` (at least 1) for one datagram and reads it, in one system call
    // where a wait and a read would take two. Returns as ReceiveFrom does; -1 also when the time
    // ran out. A socket that is not open just waits out the time.
    long ReceiveWithin(uint8_t* buffer, size_t capacity, sockaddr_in& sender, int timeoutMs);

private:
    int m_fd = -1;
    // The receive timeout set on the socket, so an unchanged one costs no further system call.
    int m_receiveTimeoutMs = -1;
    mutable uint16_t m_localPort = 0;
};

sockaddr_in MakeSocketAddress(in_addr address, uint16_t port);
