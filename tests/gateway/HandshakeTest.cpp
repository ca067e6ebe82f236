#include "gateway/Handshake.h"
#include "model/Settings.h"
#include "tests/gateway/GatewayFixture.h"

namespace {

const QString kStoredAddress = QStringLiteral("127.9.9.9");
const QString kStoredList = QStringLiteral("KEPT/");

// Stores a known gateway address and system list, so a test can see that a handshake left them.
class HandshakeTest : public GatewayFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first: it sets the 200 ms timeout and the single attempt that the
        // tests here rely on or override.
        GatewayFixture::SetUp();
        Model().m_gatewayAddress = kStoredAddress;
        Model().m_systemList = kStoredList;
        WriteGatewaySettings(kStoredAddress, kStoredList);
    }

    // Reads the settings back as well as the model, so a handshake that writes only one of the two
    // places before failing is still caught.
    void ExpectNothingStored()
    {
        EXPECT_EQ(Model().m_gatewayAddress, kStoredAddress);
        EXPECT_EQ(Model().m_systemList, kStoredList);
        QString address, list;
        ReadGatewaySettings(address, list);
        EXPECT_EQ(address, kStoredAddress);
        EXPECT_EQ(list, kStoredList);
    }
};

TEST_F(HandshakeTest, AGenuineGatewayConnectsAndItsSystemsAndAddressAreStored)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    EXPECT_TRUE(Handshake(Model(), gateway.AddressText()));
    EXPECT_TRUE(Model().m_connected.load());
    const QString expected = QStringLiteral("FS10/FS20/RS200/AB400/AB601/IT/REV/BS-QU/MARMI/OA-FM/KO-FC/");
    EXPECT_EQ(Model().m_systemList, expected);
    EXPECT_EQ(Model().m_gatewayAddress, gateway.AddressText());
    QString address, list;
    ReadGatewaySettings(address, list);
    EXPECT_EQ(address, gateway.AddressText());
    EXPECT_EQ(list, expected);
}

TEST_F(HandshakeTest, TheGatewaysOwnListReplacesTheStoredOne)
{
    CGatewaySimulator gateway({"--systems", "FS20,FS10"});
    ASSERT_TRUE(gateway.Start());
    EXPECT_TRUE(Handshake(Model(), gateway.AddressText()));
    EXPECT_EQ(Model().m_systemList, QStringLiteral("FS20/FS10/"));

    CGatewaySimulator none({"--systems", ""});
    gateway.Stop();
    ASSERT_TRUE(none.Start());
    EXPECT_TRUE(Handshake(Model(), none.AddressText()));
    EXPECT_EQ(Model().m_systemList, QString());
}

TEST_F(HandshakeTest, AWrongAnswerEndsAtOnceWithoutASecondRequestAndStoresNothing)
{
    Model().m_sendAttempts = 2;
    Model().m_connected = true;
    CGatewaySimulator gateway({"--wrong-answer"});
    ASSERT_TRUE(gateway.Start());
    EXPECT_FALSE(Handshake(Model(), gateway.AddressText()));
    EXPECT_FALSE(Model().m_connected.load());
    ExpectNothingStored();
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("handshake from"), 1) << gateway.Output();
}

TEST_F(HandshakeTest, AnAnswerToTheSecondRequestSucceeds)
{
    Model().m_sendAttempts = 2;
    CGatewaySimulator gateway({"--skip-first", "1"});
    ASSERT_TRUE(gateway.Start());
    EXPECT_TRUE(Handshake(Model(), gateway.AddressText()));
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("handshake from"), 2);
}

TEST_F(HandshakeTest, SilenceFailsAfterEveryAttemptAndOneAttemptSendsOneRequest)
{
    for (int attempts : {1, 3}) {
        Model().m_sendAttempts = attempts;
        Model().m_connected = true;
        CGatewaySimulator gateway({"--silent"});
        ASSERT_TRUE(gateway.Start());
        EXPECT_FALSE(Handshake(Model(), gateway.AddressText()));
        EXPECT_FALSE(Model().m_connected.load());
        ExpectNothingStored();
        gateway.Stop();
        EXPECT_EQ(gateway.CountLines("handshake from"), attempts) << gateway.Output();
    }
}

// Replies that would make a careless reader run past the datagram or a record. Each must fail
// the handshake and leave the stored gateway alone, though the answer in it may be right.
struct MalformedCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.name;
}

// The parameter comes in through WithParamInterface because HandshakeTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class MalformedReplyTest : public HandshakeTest, public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedReplyTest, FailsTheHandshakeAndStoresNothing)
{
    CGatewaySimulator gateway(GetParam().options);
    ASSERT_TRUE(gateway.Start());
    EXPECT_FALSE(Handshake(Model(), gateway.AddressText()));
    EXPECT_FALSE(Model().m_connected.load());
    ExpectNothingStored();
}

// The full reply is 4 + 12 * 20 + 16 = 260 bytes. A count of 13 would need 280, just one record
// more than arrived; the cut at 252 leaves half of the answer, and 3 bytes do not even fill the
// header.
INSTANTIATE_TEST_SUITE_P(
    Replies, MalformedReplyTest,
    ::testing::Values(MalformedCase{"CountBeyondTheDatagram", {"--record-count", "60"}},
                      MalformedCase{"CountOneTooMany", {"--record-count", "13"}},
                      MalformedCase{"AnswerCutShort", {"--truncate-reply", std::to_string(4 + 12 * 20 + 8)}},
                      MalformedCase{"OnlyTheHeader", {"--truncate-reply", "3"}},
                      MalformedCase{"NamesWithoutZeroBytes", {"--unterminated-names"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandshakeTest, AReplyFromAnotherAddressIsNotTakenAsTheGateways)
{
    const CGatewayHost host = CGatewayHost::Pick();
    CGatewaySimulator gateway({"--reply-address", host.StrangerAddress()}, host);
    ASSERT_TRUE(gateway.Start());
    EXPECT_FALSE(Handshake(Model(), gateway.AddressText()));
    ExpectNothingStored();
}

TEST_F(HandshakeTest, AReplyFromAnotherPortOfTheGatewaysAddressCounts)
{
    CGatewaySimulator gateway({"--reply-port", "0"});
    ASSERT_TRUE(gateway.Start());
    EXPECT_TRUE(Handshake(Model(), gateway.AddressText()));
}

TEST_F(HandshakeTest, BlanksAroundTheAddressAreIgnoredAndNotStored)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    EXPECT_TRUE(Handshake(Model(), QStringLiteral(" \t") + gateway.AddressText() + QStringLiteral("  ")));
    EXPECT_EQ(Model().m_gatewayAddress, gateway.AddressText());
    QString address, list;
    ReadGatewaySettings(address, list);
    EXPECT_EQ(address, gateway.AddressText());
}

TEST_F(HandshakeTest, AnAddressThatDoesNotParseSendsNothingAndStoresNothing)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    const QString garbled = gateway.AddressText() + QStringLiteral("x");
    for (const QString& address : {QString(), QStringLiteral("gateway"), garbled}) {
        Model().m_connected = true;
        EXPECT_FALSE(Handshake(Model(), address)) << address.toStdString();
        EXPECT_FALSE(Model().m_connected.load());
        ExpectNothingStored();
    }
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("handshake from"), 0);
}

} // namespace
