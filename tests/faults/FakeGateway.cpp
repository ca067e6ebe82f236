#include "tests/faults/FakeGateway.h"

#include "gateway/Protocol.h"
#include "tests/support/GatewaySimulator.h"

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A UDP socket bound to address:port; -1 when that fails.
int BoundSocket(const std::string& address, uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (fd < 0 || inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

bool IsLoopback(const sockaddr_in& address)
{
    return (ntohl(address.sin_addr.s_addr) >> 24) == 127;
}

} // namespace

CFakeGateway::CFakeGateway(CScript script) : m_script(std::move(script)) {}

CFakeGateway::~CFakeGateway()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listener, m_otherPort, m_foreign}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool CFakeGateway::Start()
{
    for (int tries = 0; tries < 20 && m_listener < 0; ++tries) {
        m_address = CGatewaySimulator::RandomLoopbackAddress();
        m_listener = BoundSocket(m_address, kActorPort);
    }
    m_otherPort = BoundSocket(m_address, 0);
    m_foreign = BoundSocket(CGatewaySimulator::OtherLoopbackAddress(m_address), 0);
    if (m_listener < 0 || m_otherPort < 0 || m_foreign < 0)
        return false;
    // Room for the flood and a 65 000-byte answer behind it.
    const int buffer = 4 * 1024 * 1024;
    for (int fd : {m_listener, m_otherPort, m_foreign})
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void CFakeGateway::Serve()
{
    std::vector<uint8_t> bytes(65535, 0x5a);
    while (!m_stop.load()) {
        pollfd entry{m_listener, POLLIN, 0};
        if (::poll(&entry, 1, 20) <= 0)
            continue;
        uint8_t frame[kMaxDatagram];
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        if (::recvfrom(m_listener, frame, sizeof frame, 0, reinterpret_cast<sockaddr*>(&sender), &length) <
                0 ||
            !IsLoopback(sender))
            continue;
        ++m_framesServed;
        const auto* to = reinterpret_cast<const sockaddr*>(&sender);
        for (int i = 0; i < m_script.flood; ++i) {
            bytes[0] = uint8_t(i);
            ::sendto(m_foreign, bytes.data(), kFrameSize, 0, to, sizeof sender);
            if (i % 100 == 99)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        for (int round = 0; round < m_script.repeats; ++round) {
            if (round > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (const CDatagram& reply : m_script.replies) {
                const int fd = reply.from == CFrom::Gateway            ? m_listener
                               : reply.from == CFrom::GatewayOtherPort ? m_otherPort
                                                                       : m_foreign;
                ::sendto(fd, bytes.data(), size_t(reply.size), 0, to, sizeof sender);
            }
        }
    }
}
