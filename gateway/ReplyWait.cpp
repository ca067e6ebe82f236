#include "gateway/ReplyWait.h"

#include "gateway/Protocol.h"
#include "platform/LocalAddresses.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int kMaxStaleDatagrams = 4096;

} // namespace

int AttemptDurationMs(int timeoutMs)
{
    const int slices = timeoutMs <= 0 ? 1 : (timeoutMs + kWaitSliceMs - 1) / kWaitSliceMs;
    return slices * kWaitSliceMs;
}

int DropWaitingDatagrams(CUdpSocket& socket)
{
    // Only the fact of a datagram matters here; a longer one is cut to this buffer and dropped.
    uint8_t scrap[64];
    int dropped = 0;
    while (dropped < kMaxStaleDatagrams) {
        sockaddr_in sender{};
        if (socket.ReceiveFrom(scrap, sizeof scrap, sender) < 0)
            break;
        ++dropped;
    }
    return dropped;
}

bool IsOwnDatagram(CUdpSocket& socket, const sockaddr_in& sender)
{
    // The port is compared first: it is known without a system call, and a datagram from
    // another port cannot be ours. Nothing else on this machine can send from the port this
    // socket holds, at any of its addresses.
    const uint16_t port = socket.LocalPort();
    return port != 0 && ntohs(sender.sin_port) == port && IsAddressOfThisMachine(sender.sin_addr);
}

WaitOutcome WaitForReply(CUdpSocket& socket, const in_addr& gateway, int timeoutMs, uint8_t* buffer,
                         long& length, CReplyWatch* watch)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(AttemptDurationMs(timeoutMs));
    length = 0;
    for (;;) {
        if (watch && watch->m_interrupted && watch->m_interrupted())
            return WaitOutcome::Stopped;
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (remaining <= 0)
            return WaitOutcome::Nothing;
        // Waiting and reading are one call: an idle pass over thousands of actors costs a
        // send and a receive per actor and nothing more.
        sockaddr_in sender{};
        const long received = socket.ReceiveWithin(buffer, kMaxDatagram, sender,
                                                   int(std::min<long long>(remaining, kWaitSliceMs)));
        if (received == -1)
            continue;
        if (received == -2)
            return WaitOutcome::ReceiveFailed;
        // Looked at before the address: a frame to 127.x.y.z comes back from 127.0.0.1.
        if (IsOwnDatagram(socket, sender)) {
            if (watch)
                ++watch->m_ownDatagrams;
            continue;
        }
        if (!IsReplyFrom(sender, gateway, received))
            continue;
        length = received;
        return WaitOutcome::Reply;
    }
}
