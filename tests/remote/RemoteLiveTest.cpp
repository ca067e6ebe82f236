#include "remote/RemoteLimits.h"
#include "tests/remote/RemoteFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using RemoteLiveTest = RemoteFixture;

QStringList StatesOf(const CLiveClient& client, int id)
{
    QStringList states;
    for (const QJsonObject& message : client.m_messages) {
        if (message["type"] == QLatin1String("actor") && message["id"].toInt() == id)
            states << message["state"].toString();
    }
    return states;
}

void Send(CLiveClient& client, const QByteArray& json)
{
    client.Socket().sendTextMessage(QString::fromUtf8(json));
}

TEST_F(RemoteLiveTest, TheChannelOpensWithTheWholeHouse)
{
    CLiveClient client(Port(), PairDevice(), Origin());
    ASSERT_TRUE(client.WaitOpen());
    const QJsonObject first = client.m_messages.first();
    EXPECT_EQ(first["type"].toString(), QStringLiteral("house"));
    EXPECT_EQ(first["house"]["rooms"][0]["actors"].toArray().size(), 2);
}

TEST_F(RemoteLiveTest, AnUpgradeWithoutTokenOrFromAnotherOriginIsRefused)
{
    const QByteArray cookie = PairDevice();
    const QByteArray upgrade = "GET /api/live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                               "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    EXPECT_EQ(SendRaw(Port(), upgrade + "Origin: " + Origin() + "\r\n\r\n").status, 401);
    EXPECT_EQ(
        SendRaw(Port(), upgrade + "Cookie: " + cookie + "\r\nOrigin: http://evil.example\r\n\r\n").status,
        403);
    EXPECT_EQ(SendRaw(Port(), upgrade + "Cookie: " + cookie + "\r\n\r\n").status, 403);

    CLiveClient stranger(Port(), QByteArray(), Origin());
    EXPECT_FALSE(stranger.WaitOpen());
    EXPECT_EQ(m_remote->LiveClients(), 0);
}

TEST_F(RemoteLiveTest, ACommandFromOneBrowserShowsOnEveryBrowserSendingThenItsOutcome)
{
    CLiveClient first(Port(), PairDevice(), Origin());
    CLiveClient second(Port(), PairDevice(QStringLiteral("Tablet")), Origin());
    ASSERT_TRUE(first.WaitOpen());
    ASSERT_TRUE(second.WaitOpen());
    const int id = SwitchId();

    // Demo mode: nothing answers, so the command fails and the value goes back to off.
    Send(first, R"({"type":"toggle","id":)" + QByteArray::number(id) + "}");
    ASSERT_TRUE(
        SpinUntil([&] { return StatesOf(second, id).size() >= 2 && StatesOf(first, id).size() >= 2; }));
    const QStringList expected{QStringLiteral("sending"), QStringLiteral("failed")};
    EXPECT_EQ(StatesOf(first, id), expected);
    EXPECT_EQ(StatesOf(second, id), expected);
    // The hourglass while under way, the cross once nothing answered.
    const auto sending =
        std::find_if(second.m_messages.cbegin(), second.m_messages.cend(),
                     [](const QJsonObject& message) { return message["state"] == "sending"; });
    ASSERT_NE(sending, second.m_messages.cend());
    EXPECT_EQ((*sending)["mark"].toString(), QStringLiteral("sending"));
    const QJsonObject last = second.m_messages.last();
    EXPECT_EQ(last["confirmed"].toInt(), kSwitchOff);
    EXPECT_EQ(last["requested"].toInt(), kSwitchOff);
    EXPECT_EQ(last["mark"].toString(), QStringLiteral("bad"));
}

TEST_F(RemoteLiveTest, ATapOnThePanelReachesTheBrowsersAndQuickRepeatsLoseNoTransition)
{
    CLiveClient client(Port(), PairDevice(), Origin());
    ASSERT_TRUE(client.WaitOpen());
    const int id = SwitchId();
    for (int round = 0; round < 3; ++round) {
        // The panel's tap goes straight onto the queue, as the plan's press handler does it;
        // the next waits only for the worker, not for the remote to have told the outcome.
        ASSERT_TRUE(SpinUntil([&] { return m_switch->m_state.load() != ActorState::Sending; }));
        ASSERT_TRUE(m_project.m_model.QueueActor(m_switch, kSwitchOn));
    }
    ASSERT_TRUE(SpinUntil([&] { return StatesOf(client, id).size() >= 6; }));
    EXPECT_EQ(StatesOf(client, id).join(' '), QStringLiteral("sending failed sending failed sending failed"));
    qint64 previous = 0;
    for (const QJsonObject& message : client.m_messages) {
        if (message["type"] == QLatin1String("actor")) {
            EXPECT_EQ(message["seq"].toInteger(), previous + 1);
            previous = message["seq"].toInteger();
        }
    }
}

TEST_F(RemoteLiveTest, BadMessagesGetAnAnswerAndTheChannelStays)
{
    CLiveClient client(Port(), PairDevice(), Origin());
    ASSERT_TRUE(client.WaitOpen());
    for (const QByteArray& message :
         {QByteArray("{"), QByteArray(R"({"type":"toggle","id":999999})"),
          QByteArray(R"({"type":"level","id":1,"level":1e308})"), QByteArray(200, '[')}) {
        const qsizetype before = client.m_messages.size();
        Send(client, message);
        ASSERT_TRUE(SpinUntil([&] { return client.m_messages.size() > before; })) << message.constData();
        const QString type = std::as_const(client.m_messages).last()["type"].toString();
        EXPECT_TRUE(type == QLatin1String("error") || type == QLatin1String("refused"))
            << message.constData();
    }
    Send(client, R"({"type":"level","id":)" + QByteArray::number(SwitchId()) + R"(,"level":3})");
    ASSERT_TRUE(SpinUntil(
        [&] { return std::as_const(client.m_messages).last()["type"] == QLatin1String("refused"); }));
    EXPECT_FALSE(client.m_closed);
    EXPECT_EQ(m_switch->m_state.load(), ActorState::Initial);
}

TEST_F(RemoteLiveTest, AnOversizedMessageClosesTheChannel)
{
    CLiveClient client(Port(), PairDevice(), Origin());
    ASSERT_TRUE(client.WaitOpen());
    Send(client, QByteArray(kMaxLiveMessageBytes * 4, ' '));
    EXPECT_TRUE(SpinUntil([&] { return client.m_closed; }));
}

TEST_F(RemoteLiveTest, RevokingADeviceClosesItsChannelAtOnceAndItsTokenStopsWorking)
{
    const QByteArray revoked = PairDevice(QStringLiteral("Verloren"));
    const QString revokedId = m_remote->Devices().back().id;
    CLiveClient lost(Port(), revoked, Origin());
    CLiveClient kept(Port(), PairDevice(), Origin());
    ASSERT_TRUE(lost.WaitOpen());
    ASSERT_TRUE(kept.WaitOpen());

    ASSERT_TRUE(m_remote->Revoke(revokedId));
    EXPECT_TRUE(SpinUntil([&] { return lost.m_closed; }, 1000));
    EXPECT_FALSE(kept.m_closed);
    EXPECT_EQ(SendRaw(Port(), Get("/api/house", revoked)).status, 401);
    CLiveClient again(Port(), revoked, Origin());
    EXPECT_FALSE(again.WaitOpen());
}

TEST_F(RemoteLiveTest, AChangeOfTheProjectSendsTheNewHouse)
{
    CLiveClient client(Port(), PairDevice(), Origin());
    ASSERT_TRUE(client.WaitOpen());
    m_project.m_document.LoadText("<config><raum name=\"Bad\"></raum></config>");
    ASSERT_TRUE(SpinUntil([&] {
        return client.m_messages.size() > 1 &&
               std::as_const(client.m_messages).last()["type"] == QLatin1String("house");
    }));
    const QJsonObject last = client.m_messages.last();
    EXPECT_EQ(last["house"]["rooms"][0]["name"].toString(), QStringLiteral("Bad"));
}

} // namespace

TEST_F(RemoteLiveTest, SendAndSyncGoOutWhateverTheActorShows)
{
    CLiveClient client(Port(), PairDevice(), Origin());
    ASSERT_TRUE(client.WaitOpen());
    const int id = SwitchId();
    const auto lastType = [&] { return std::as_const(client.m_messages).last()["type"].toString(); };

    // A switch takes only its two values.
    Send(client, R"({"type":"send","id":)" + QByteArray::number(id) + R"(,"value":7})");
    ASSERT_TRUE(SpinUntil([&] { return lastType() == QLatin1String("refused"); }));
    EXPECT_EQ(m_switch->m_state.load(), ActorState::Initial);
    Send(client, R"({"type":"sync","room":99})");
    ASSERT_TRUE(
        SpinUntil([&] { return std::as_const(client.m_messages).last()["reason"] == "unknown room"; }));

    // "Aus" to a switch that shows off is sent all the same.
    Send(client, R"({"type":"send","id":)" + QByteArray::number(id) + R"(,"value":0})");
    ASSERT_TRUE(SpinUntil([&] { return StatesOf(client, id).size() >= 2; }));
    EXPECT_EQ(StatesOf(client, id), (QStringList{QStringLiteral("sending"), QStringLiteral("failed")}));

    // The room's sync sends the switch the state last commanded to it.
    m_project.m_model.m_actorStates.RecordCommand(KeyOf(*m_switch), kSwitchOn, 1000);
    Send(client, R"({"type":"sync","room":0})");
    ASSERT_TRUE(SpinUntil([&] { return StatesOf(client, id).size() >= 3; }));
    EXPECT_EQ(StatesOf(client, id)[2], QStringLiteral("sending"));
}
