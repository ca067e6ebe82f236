#include "gateway/ReplyWait.h"
#include "gateway/Protocol.h"
#include "tests/support/NetworkRig.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>

namespace {

in_addr Address(const std::string& text)
{
    in_addr address{};
    // The result is not checked: text that does not parse leaves the address at 0.0.0.0.
    inet_pton(AF_INET, text.c_str(), &address);
    return address;
}

// A socket bound to a fresh loopback address, standing in for the gateway or a stranger.
struct Sender
{
    explicit Sender(const std::string& address) : m_address(Address(address))
    {
        EXPECT_TRUE(m_socket.Open());
        EXPECT_TRUE(m_socket.Bind(m_address, 0));
    }
    void Send(const sockaddr_in& to, std::string bytes)
    {
        // An empty string still sends a datagram, since UDP allows one of zero length.
        EXPECT_TRUE(m_socket.SendTo(to, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    in_addr m_address;
    CUdpSocket m_socket;
};

class ReplyWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_waiting.Open());
        ASSERT_TRUE(m_waiting.Bind(Address("127.0.0.1"), 0));
        socklen_t length = sizeof m_waitingAddress;
        // Port 0 let the system choose a port, so it has to be asked for before anyone can send
        // here.
        getsockname(m_waiting.Handle(), reinterpret_cast<sockaddr*>(&m_waitingAddress), &length);
    }

    CUdpSocket m_waiting;
    sockaddr_in m_waitingAddress{};
    uint8_t m_buffer[kMaxDatagram];
};

TEST_F(ReplyWaitTest, AnEmptyDatagramAndOneFromElsewhereArePassedOverForTheReplyBehindThem)
{
    const CGatewayHost host = CGatewayHost::Loopback();
    Sender gateway(host.Address());
    Sender stranger(host.StrangerAddress());
    gateway.Send(m_waitingAddress, std::string());
    stranger.Send(m_waitingAddress, "forged");
    gateway.Send(m_waitingAddress, "ok");
    long length = 0;
    EXPECT_EQ(WaitForReply(m_waiting, gateway.m_address, 2000, m_buffer, length), WaitOutcome::Reply);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m_buffer), 2), "ok");
}

TEST_F(ReplyWaitTest, WithoutAReplyTheAttemptRunsOutAndARaisedStopEndsItAtOnce)
{
    const in_addr gateway = Address(CGatewayHost::Loopback().Address());
    long length = 0;
    EXPECT_EQ(WaitForReply(m_waiting, gateway, 0, m_buffer, length), WaitOutcome::Nothing);
    CReplyWatch watch;
    watch.m_interrupted = [] { return true; };
    EXPECT_EQ(WaitForReply(m_waiting, gateway, 60000, m_buffer, length, &watch), WaitOutcome::Stopped);
}

TEST(AttemptDuration, IsTheTimeoutInWholeSlicesAndAtLeastOne)
{
    struct Case
    {
        int timeout;
        int duration;
    };
    // Rounds up to slices of 100 ms: 150 becomes 200, while zero and negative timeouts still get
    // one slice.
    for (const Case c :
         {Case{-5, 100}, Case{0, 100}, Case{1, 100}, Case{100, 100}, Case{150, 200}, Case{2000, 2000}})
        EXPECT_EQ(AttemptDurationMs(c.timeout), c.duration) << c.timeout;
}

} // namespace
