// Bytes as a datagram reaching an exchange's socket while it waits for the gateway's reply.
// The first byte picks the sender: the gateway itself, the gateway's address from another
// port, or a foreign loopback address. The rest is the datagram. Behind it the gateway sends
// a one-byte sentinel, so the wait never has to time out: it must take the datagram when it
// comes from the gateway's address and holds at least one byte (cut to the receive buffer),
// and otherwise drop it and take the sentinel.
#include "fuzz/FuzzEnvironment.h"
#include "gateway/Protocol.h"
#include "gateway/ReplyWait.h"
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

constexpr uint8_t kSentinel = 0xA5;
// Long enough never to run out in a sound run; a wait that needs it has lost the sentinel.
constexpr int kWaitMs = 2000;

enum Sender
{
    kFromGateway,
    kFromGatewayOtherPort,
    kFromForeignAddress,
    kSenderCount
};

struct CSockets
{
    in_addr gateway{};
    CUdpSocket receiver;
    sockaddr_in receiverAddress{};
    CUdpSocket senders[kSenderCount];
};

CSockets* g_sockets = nullptr;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "exchange reply: %s\n", what);
    std::abort();
}

in_addr Loopback(uint32_t host)
{
    return in_addr{htonl(host)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzEnvironment();
    // Addresses of their own in 127.0.0.0/8, so a run beside the test suites finds them free.
    std::random_device random;
    const uint32_t base = 0x7f000000u | ((random() % 0xfe00u + 0x100u) << 8);
    g_sockets = new CSockets;
    g_sockets->gateway = Loopback(base | 10);
    const in_addr receiver = Loopback(base | 1);
    const in_addr senderAddresses[kSenderCount] = {g_sockets->gateway, g_sockets->gateway,
                                                   Loopback(base | 11)};
    if (!g_sockets->receiver.Open() || !g_sockets->receiver.Bind(receiver, 0))
        Fail("cannot bind the receiving socket");
    socklen_t length = sizeof g_sockets->receiverAddress;
    getsockname(g_sockets->receiver.Handle(), reinterpret_cast<sockaddr*>(&g_sockets->receiverAddress),
                &length);
    for (int i = 0; i < kSenderCount; ++i) {
        if (!g_sockets->senders[i].Open() || !g_sockets->senders[i].Bind(senderAddresses[i], 0))
            Fail("cannot bind a sending socket");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CSockets& s = *g_sockets;
    const Sender sender = Sender(data[0] % kSenderCount);
    const uint8_t* payload = data + 1;
    const size_t payloadSize = size - 1;

    uint8_t buffer[kMaxDatagram];
    sockaddr_in from{};
    while (s.receiver.ReceiveFrom(buffer, sizeof buffer, from) >= 0) {
    }

    const bool sent = s.senders[sender].SendTo(s.receiverAddress, payload, payloadSize);
    if (!s.senders[kFromGateway].SendTo(s.receiverAddress, &kSentinel, 1))
        Fail("cannot send the sentinel");

    long length = 0;
    std::memset(buffer, 0, sizeof buffer);
    const WaitOutcome outcome = WaitForReply(s.receiver, s.gateway, kWaitMs, buffer, length);
    if (outcome != WaitOutcome::Reply)
        Fail("no reply taken although the gateway sent one");

    const bool taken = sent && payloadSize > 0 && sender != kFromForeignAddress;
    const uint8_t* expected = taken ? payload : &kSentinel;
    const size_t expectedLength = taken ? std::min<size_t>(payloadSize, kMaxDatagram) : 1;
    if (size_t(length) != expectedLength || std::memcmp(buffer, expected, expectedLength) != 0)
        Fail(taken ? "the gateway's datagram was not the one taken"
                   : "a datagram that must be dropped was taken");
    return 0;
}
