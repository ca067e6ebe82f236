// Bytes as a handshake reply. The pure parser must never read past the reply or a record, and
// must accept exactly the replies whose record count leaves room for the records and the
// answer and whose listed records each hold a zero byte. Then the same bytes answer a real handshake
// over loopback (the first byte says whether the true answer is patched in where the record
// count puts it): the handshake may succeed, and store the reply's system list, only when the
// reply parses and carries the challenge; otherwise nothing stored may change.
#include "fuzz/FuzzEnvironment.h"
#include "gateway/Handshake.h"
#include "gateway/Protocol.h"
#include "model/HouseModel.h"
#include "platform/UdpSocket.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

const char kUntouched[] = "untouched/";

struct CGateway
{
    int socket = -1;
    QString address;
    std::mutex mutex;
    std::vector<uint8_t> reply;
    bool patchAnswer = false;
    CChallenge challenge{};
    bool answered = false;
};

CGateway* g_gateway = nullptr;
// The model whose handshake every input answers; made once the environment is prepared and,
// like the gateway, never destroyed.
CHouseModel* g_model = nullptr;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "handshake reply: %s\n", what);
    std::abort();
}

// The parser's contract, stated on its own: room for n records and the answer, and a zero
// byte in each record but the last, whose name is never listed.
bool ShouldParse(const uint8_t* data, size_t size)
{
    if (size < 4)
        return false;
    const size_t records = size_t(data[2]) | size_t(data[3]) << 8;
    if (4 + records * 20 + 16 > size)
        return false;
    for (size_t i = 0; i + 1 < records; ++i) {
        if (!std::memchr(data + 4 + i * 20, 0, 20))
            return false;
    }
    return true;
}

// The stand-in gateway: answers each request with the bytes of the current input, with the
// true answer written in when asked to.
void ServeRequests()
{
    CGateway& g = *g_gateway;
    for (;;) {
        uint8_t request[kMaxDatagram];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t received =
            recvfrom(g.socket, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (received < 0)
            continue;
        std::lock_guard<std::mutex> guard(g.mutex);
        CChallenge challenge{};
        if (!ReadHandshakeRequest(request, size_t(received), challenge))
            Fail("the program sent a malformed handshake request");
        std::vector<uint8_t> reply = g.reply;
        if (g.patchAnswer && reply.size() >= 4) {
            const size_t answerAt = 4 + (size_t(reply[2]) | size_t(reply[3]) << 8) * 20;
            if (answerAt + 16 <= reply.size())
                std::memcpy(reply.data() + answerAt, challenge.data(), 16);
        }
        g.reply = reply;
        g.challenge = challenge;
        g.answered = true;
        sendto(g.socket, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzEnvironment();
    static QCoreApplication app(*argc, *argv);
    std::random_device random;
    const uint32_t host = 0x7f000000u | ((random() % 0xfe00u + 0x100u) << 8) | 20;
    g_gateway = new CGateway;
    g_gateway->socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in local = MakeSocketAddress(in_addr{htonl(host)}, kHandshakePort);
    if (g_gateway->socket < 0 ||
        bind(g_gateway->socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        Fail("cannot bind the stand-in gateway");
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
    g_gateway->address = QString::fromLatin1(text);
    std::thread(ServeRequests).detach();

    g_model = new CHouseModel;
    g_model->m_sendAttempts = 1;
    g_model->m_sendTimeout = 2000;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The pure parser, on a copy of exactly the input's size so the sanitizer sees any read
    // past its end.
    if (size > 0) {
        std::vector<uint8_t> exact(data + 1, data + size);
        CHandshakeReply reply;
        const bool parsed = ParseHandshakeReply(exact.data(), exact.size(), reply);
        if (parsed != ShouldParse(exact.data(), exact.size()))
            Fail(parsed ? "a reply that must be refused was parsed" : "a well-formed reply was refused");
        if (parsed) {
            const size_t answerAt = 4 + (size_t(exact[2]) | size_t(exact[3]) << 8) * 20;
            if (std::memcmp(reply.m_answer.data(), exact.data() + answerAt, 16) != 0)
                Fail("the answer was not read where the record count puts it");
            CHandshakeReply genuine;
            if (!IsGenuineReply(exact.data(), exact.size(), reply.m_answer, genuine) ||
                genuine.m_systemList != reply.m_systemList)
                Fail("a reply carrying the challenge was not taken as genuine");
            CChallenge other = reply.m_answer;
            other[15] ^= 1;
            if (IsGenuineReply(exact.data(), exact.size(), other, genuine))
                Fail("a reply with a wrong answer was taken as genuine");
        }
    }

    // The real handshake, answered with these bytes. An empty datagram is no reply at all and
    // only makes the handshake wait; it proves nothing here.
    if (size < 2 || size - 1 > size_t(kMaxDatagram))
        return 0;
    CHouseModel& model = *g_model;
    {
        std::lock_guard<std::mutex> guard(g_gateway->mutex);
        g_gateway->reply.assign(data + 1, data + size);
        g_gateway->patchAnswer = (data[0] & 1) != 0;
        g_gateway->answered = false;
    }
    model.m_systemList = QString::fromLatin1(kUntouched);
    const bool connected = Handshake(model, g_gateway->address);

    std::lock_guard<std::mutex> guard(g_gateway->mutex);
    if (!g_gateway->answered)
        Fail("the handshake request never reached the gateway");
    CHandshakeReply expected;
    const bool genuine =
        IsGenuineReply(g_gateway->reply.data(), g_gateway->reply.size(), g_gateway->challenge, expected);
    if (connected != genuine || model.m_connected != genuine)
        Fail(connected ? "a reply without the challenge connected" : "a genuine reply did not connect");
    if (model.m_systemList != (genuine ? expected.m_systemList : QString::fromLatin1(kUntouched)))
        Fail("the stored system list is not the one the outcome allows");
    return 0;
}
