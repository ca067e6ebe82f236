// The link as it runs on a real network: the gateway on another host, local port 7042 free.
// The gateway's side here is written out in the test, its bytes and its scramble constants by
// hand, so a change to the program's own constants cannot pass by changing the stand-in too.
#include "gateway/ActorSocket.h"
#include "gateway/Exchange.h"
#include "gateway/Handshake.h"
#include "gateway/SendWorker.h"
#include "tests/gateway/GatewayFixture.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kFramePort = 7042;
constexpr uint16_t kHandshakePortNumber = 7044;

// The gateway's copy of the scramble constants: (addend, mask) for positions 0 to 7.
constexpr uint8_t kGatewayTable[8][2] = {{0x5B, 0xA6}, {0xC4, 0x39}, {0x17, 0xF2}, {0x9E, 0x4D},
                                         {0x3A, 0x8B}, {0xE1, 0x60}, {0x72, 0xD5}, {0x0D, 0x1E}};

struct CDatagram
{
    Bytes m_bytes;
    sockaddr_in m_from{};
    Clock::time_point m_at;

    uint16_t FromPort() const { return ntohs(m_from.sin_port); }
};

// One UDP port of the gateway's host, read and written by the test itself.
class CWirePort
{
public:
    ~CWirePort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool Open(const CGatewayHost& host, uint16_t port)
    {
        host.Run([&] {
            m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(port);
            inet_pton(AF_INET, host.Address().c_str(), &local.sin_addr);
            if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
                ::close(m_fd);
                m_fd = -1;
            }
        });
        return m_fd >= 0;
    }

    // The next datagram, or false when none comes within `timeoutMs`.
    bool Receive(CDatagram& datagram, int timeoutMs = 3000)
    {
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, timeoutMs) <= 0)
            return false;
        uint8_t buffer[2048];
        socklen_t length = sizeof datagram.m_from;
        const ssize_t size = ::recvfrom(m_fd, buffer, sizeof buffer, 0,
                                        reinterpret_cast<sockaddr*>(&datagram.m_from), &length);
        if (size < 0)
            return false;
        datagram.m_bytes.assign(buffer, buffer + size);
        datagram.m_at = Clock::now();
        return true;
    }

    void Send(const sockaddr_in& to, const Bytes& bytes)
    {
        ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

private:
    int m_fd = -1;
};

// What a genuine gateway recovers from a handshake request: the challenge, undone by hand.
Bytes Unscramble(const Bytes& request)
{
    Bytes challenge;
    for (size_t i = 2; i < request.size(); ++i) {
        const int position = int(i - 2) % 8;
        challenge.push_back(uint8_t((request[i] ^ kGatewayTable[position][1]) - kGatewayTable[position][0]));
    }
    return challenge;
}

// A reply with one listed system, "FS20", the unlisted last record, and the answer.
Bytes HandshakeReply(const Bytes& answer)
{
    Bytes reply = {0x00, 0x00, 0x02, 0x00};
    for (const char* name : {"FS20", "Q-40"}) {
        Bytes record(20, 0);
        std::copy(name, name + 4, record.begin());
        reply.insert(reply.end(), record.begin(), record.end());
    }
    reply.insert(reply.end(), answer.begin(), answer.end());
    return reply;
}

// Answers `count` handshake requests on `port` as a gateway holding the constants above does,
// keeping the challenges it recovered.
std::thread AnswerHandshakes(CWirePort& port, int count, std::vector<Bytes>& challenges)
{
    return std::thread([&port, count, &challenges] {
        for (int i = 0; i < count; ++i) {
            CDatagram request;
            if (!port.Receive(request))
                return;
            if (request.m_bytes.size() != 18 || request.m_bytes[0] != 0x04 || request.m_bytes[1] != 0x35)
                continue;
            challenges.push_back(Unscramble(request.m_bytes));
            port.Send(request.m_from, HandshakeReply(challenges.back()));
        }
    });
}

long long MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

class DeployedLinkTest : public GatewayFixture
{
protected:
    // Opens the gateway's ports on `host`; a test that needs the rig picks it first.
    void OpenGateway(const CGatewayHost& host)
    {
        m_host = host;
        ASSERT_TRUE(m_frames.Open(host, kFramePort));
        ASSERT_TRUE(m_handshakes.Open(host, kHandshakePortNumber));
    }

    QString GatewayAddress() const { return QString::fromStdString(m_host.Address()); }

    CGatewayHost m_host;
    CWirePort m_frames;
    CWirePort m_handshakes;
};

TEST_F(DeployedLinkTest, TwoHandshakesDrawDifferentChallengesThatAGatewayOfItsOwnConstantsAnswers)
{
    OpenGateway(CGatewayHost::Pick());
    std::vector<Bytes> challenges;
    std::thread gateway = AnswerHandshakes(m_handshakes, 2, challenges);
    const bool first = Handshake(Model(), GatewayAddress());
    const bool second = Handshake(Model(), GatewayAddress());
    gateway.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(Model().m_systemList, QStringLiteral("FS20/"));
    ASSERT_EQ(challenges.size(), 2u);
    EXPECT_NE(challenges[0], challenges[1]);
}

// A dimmer at level 9 with system 0x0B, house codes 0x1234 and 5, address 0x0107: the sum of
// the words 0xAB02, 0x000B, 0x1234, 0x0005, 0x0107 and 0x0009 is 0xBE56, without a carry.
TEST_F(DeployedLinkTest, ADimmerCommandGoesOnTheWireAsTheseEighteenBytes)
{
    OpenGateway(CGatewayHost::Pick());
    Model().m_connected = true;
    auto dimmer = std::make_shared<CActor>(10, 10);
    dimmer->m_kind = ActorKind::Dimmer;
    dimmer->SetFrameField(kFrameSystem, 0x0B);
    dimmer->SetFrameField(kFrameHouseCode, 0x1234);
    dimmer->SetFrameField(kFrameHouseCode2, 5);
    dimmer->SetFrameField(kFrameAddress, 0x0107);
    dimmer->m_ip = GatewayAddress();
    Model().AppendActor(FirstRoom(), dimmer);
    ASSERT_TRUE(Model().QueueActor(dimmer, 9));
    Exchange(Model(), nullptr, false);
    CDatagram frame;
    ASSERT_TRUE(m_frames.Receive(frame, 0));
    const Bytes expected = {0x56, 0xBE, 0x02, 0xAB, 0x0B, 0x00, 0x34, 0x12, 0x05,
                            0x00, 0x07, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(frame.m_bytes, expected);
}

// On a network the program is alone on its host, so the bind to 7042 succeeds, and a gateway
// there may expect its peers on that port.
TEST_F(DeployedLinkTest, TheWorkersStatusQueriesAndCommandsLeaveFromLocalPort7042)
{
    CGatewayHost host;
    QUORVEL_REQUIRE_RIG(host);
    OpenGateway(host);
    Model().m_connected = true;
    Model().m_pollRequested = true;
    std::shared_ptr<CActor> actor = AddActor(GatewayAddress());
    CSendWorker worker(Model(), [] {});
    worker.Start();
    CDatagram query;
    ASSERT_TRUE(m_frames.Receive(query));
    m_frames.Send(query.m_from, {0x01});
    ASSERT_TRUE(Tap(actor));
    CDatagram command;
    ASSERT_TRUE(m_frames.Receive(command));
    worker.Stop();
    EXPECT_EQ(query.m_bytes[2], 0x00) << "the first frame is a status query";
    EXPECT_EQ(command.m_bytes[2], 0x02) << "the second frame is a command";
    EXPECT_EQ(query.FromPort(), kFramePort);
    EXPECT_EQ(command.FromPort(), kFramePort);
}

// Command A goes unanswered; the gateway's answer to it arrives after A gave up, before B is
// sent, on the port B listens on too. Nothing answers B, so B must fail: the late answer came
// before B's frame left and cannot be B's.
TEST_F(DeployedLinkTest, ALateAnswerThatArrivesBeforeTheNextCommandIsSentDoesNotConfirmIt)
{
    CGatewayHost host;
    QUORVEL_REQUIRE_RIG(host);
    OpenGateway(host);
    Model().m_connected = true;
    CActorSocket socket; // kept from one exchange to the next, as the worker keeps it
    std::shared_ptr<CActor> a = AddActor(GatewayAddress(), 1);
    std::shared_ptr<CActor> b = AddActor(GatewayAddress(), 2);

    ASSERT_TRUE(Tap(a));
    ExchangeActor(Model(), socket, nullptr, false);
    EXPECT_EQ(a->m_state.load(), ActorState::Failed);
    CDatagram frameA;
    ASSERT_TRUE(m_frames.Receive(frameA, 0));
    ASSERT_EQ(frameA.FromPort(), kFramePort) << "the program holds port 7042";
    m_frames.Send(frameA.m_from, frameA.m_bytes);
    // Across the veth pair the answer lands at once; the pause only makes that certain.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    ASSERT_TRUE(Tap(b));
    ExchangeActor(Model(), socket, nullptr, false);
    EXPECT_EQ(b->m_state.load(), ActorState::Failed);
    EXPECT_EQ(b->m_requestedValue.load(), kSwitchOff);
    CDatagram frameB;
    ASSERT_TRUE(m_frames.Receive(frameB, 0));
    EXPECT_EQ(frameB.FromPort(), kFramePort);
}

// Without any answer a handshake and a command each last their attempts times the timeout:
// not less (but for the wait's rounding to whole milliseconds), and not one attempt more.
TEST_F(DeployedLinkTest, WithoutAnAnswerAHandshakeAndACommandLastAttemptsTimesTheTimeout)
{
    OpenGateway(CGatewayHost::Pick());
    constexpr int kAttempts = 3;
    constexpr int kTimeoutMs = 400;
    Model().m_sendAttempts = kAttempts;
    Model().m_sendTimeout = kTimeoutMs;

    Clock::time_point start = Clock::now();
    EXPECT_FALSE(Handshake(Model(), GatewayAddress()));
    const long long handshakeMs = MillisecondsBetween(start, Clock::now());

    Model().m_connected = true;
    std::shared_ptr<CActor> actor = AddActor(GatewayAddress());
    ASSERT_TRUE(Tap(actor));
    start = Clock::now();
    Exchange(Model(), nullptr, false);
    const long long commandMs = MillisecondsBetween(start, Clock::now());
    EXPECT_EQ(actor->m_state.load(), ActorState::Failed);

    for (long long took : {handshakeMs, commandMs}) {
        EXPECT_GE(took, kAttempts * kTimeoutMs - 10);
        EXPECT_LT(took, (kAttempts + 1) * kTimeoutMs);
    }
    int requests = 0, frames = 0;
    for (CDatagram datagram; m_handshakes.Receive(datagram, 0);)
        ++requests;
    for (CDatagram datagram; m_frames.Receive(datagram, 0);)
        ++frames;
    EXPECT_EQ(requests, kAttempts);
    EXPECT_EQ(frames, kAttempts);
}

// The marks settle right after connecting; after that the worker polls every ten seconds.
// The bounds are wide around both figures, yet a period of a few seconds, or a first pass
// only after a period, falls outside them.
TEST_F(DeployedLinkTest, AfterAHandshakeTheFirstStatusPassRunsAtOnceAndTheNextTenSecondsLater)
{
    OpenGateway(CGatewayHost::Pick());
    Model().m_sendTimeout = 100;
    AddActor(GatewayAddress());
    std::vector<Bytes> challenges;
    std::thread gateway = AnswerHandshakes(m_handshakes, 1, challenges);
    CSendWorker worker(Model(), [] {});
    worker.Start();
    const Clock::time_point connected = Clock::now();
    const bool genuine = Handshake(Model(), GatewayAddress());
    gateway.join();
    ASSERT_TRUE(genuine);

    CDatagram first, second;
    ASSERT_TRUE(m_frames.Receive(first, 3000)) << "no status pass right after the handshake";
    ASSERT_TRUE(m_frames.Receive(second, 15000)) << "no second status pass";
    worker.Stop();
    EXPECT_LT(MillisecondsBetween(connected, first.m_at), 2000);
    const long long period = MillisecondsBetween(first.m_at, second.m_at);
    EXPECT_GE(period, 9900);
    EXPECT_LT(period, 12000);
}

} // namespace
