#include "remote/RemoteLimits.h"
#include "tests/remote/RemoteFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace {

using WebRemoteTest = RemoteFixture;

TEST_F(WebRemoteTest, NothingListensBeforeStartOrAfterStop)
{
    const quint16 port = Port();
    m_remote->Stop();
    EXPECT_EQ(SendRaw(port, Get("/"), 500).status, 0);

    CWebRemote idle(m_project.m_model, nullptr, m_folder.filePath(QStringLiteral("other.json")));
    EXPECT_FALSE(idle.IsRunning());
    EXPECT_EQ(idle.Port(), 0);
}

TEST_F(WebRemoteTest, EveryRequestWithoutAValidTokenIsRefused)
{
    for (const char* path : {"/", "/index.html", "/app/app.js", "/api/house",
                             "/api/picture/builtin-145-0.png", "/api/nothing"}) {
        for (const QByteArray& cookie : {QByteArray(), QByteArray("quorvel_token=" + QByteArray(64, 'a'))}) {
            const CWireReply reply = SendRaw(Port(), Get(path, cookie));
            EXPECT_EQ(reply.status, 401) << path;
            EXPECT_FALSE(reply.body.contains("Deckenlicht")) << path;
        }
    }
    // The pairing page itself, with its own script and style, is all a stranger gets.
    EXPECT_EQ(SendRaw(Port(), Get("/app/pair.js")).status, 200);
    EXPECT_TRUE(SendRaw(Port(), Get("/")).body.contains("pair.js"));
}

TEST_F(WebRemoteTest, PairingTradesTheCodeForAnHttpOnlyStrictCookieOnce)
{
    const QString code = m_remote->NewPairingCode();
    const QByteArray body = R"({"code":")" + code.toLatin1() + R"(","device":"Annas Handy"})";

    EXPECT_EQ(SendRaw(Port(), PairRequest(body, "http://evil.example")).status, 403);
    EXPECT_EQ(SendRaw(Port(), PairRequest(body, QByteArray())).status, 403);
    EXPECT_EQ(SendRaw(Port(), PairRequest(R"({"code":"000000x"})", Origin())).status, 403);

    const CWireReply paired = SendRaw(Port(), PairRequest(body, Origin()));
    ASSERT_EQ(paired.status, 200);
    const QByteArray cookie = paired.Header("Set-Cookie");
    EXPECT_TRUE(cookie.contains("HttpOnly"));
    EXPECT_TRUE(cookie.contains("SameSite=Strict"));
    ASSERT_EQ(m_remote->Devices().size(), 1u);
    EXPECT_EQ(m_remote->Devices()[0].name, QStringLiteral("Annas Handy"));

    // The code is spent: the same request again pairs nobody.
    EXPECT_EQ(SendRaw(Port(), PairRequest(body, Origin())).status, 403);
    EXPECT_EQ(m_remote->Devices().size(), 1u);

    const CWireReply house = SendRaw(Port(), Get("/api/house", cookie.split(';')[0]));
    EXPECT_EQ(house.status, 200);
    EXPECT_TRUE(house.body.contains("Deckenlicht"));
}

TEST_F(WebRemoteTest, PairingAttemptsArePausedAfterFivePerMinute)
{
    for (int i = 0; i < kPairAttemptsPerWindow; ++i)
        EXPECT_EQ(SendRaw(Port(), PairRequest(R"({"code":"999999x"})", Origin())).status, 403);
    const QString code = m_remote->NewPairingCode();
    const CWireReply reply = SendRaw(Port(), PairRequest(R"({"code":")" + code.toLatin1() + "\"}", Origin()));
    EXPECT_EQ(reply.status, 429);
    EXPECT_GT(reply.Header("Retry-After").toInt(), 0);
}

TEST_F(WebRemoteTest, MalformedPairingRequestsGetAClientError)
{
    for (const QByteArray& body : {QByteArray("not json"), QByteArray(R"({"code":123456})"),
                                   QByteArray(R"({"code":"1","device":{"a":1}})"),
                                   "{\"code\":" + QByteArray(50, '[') + QByteArray(50, ']') + "}"}) {
        const int status = SendRaw(Port(), PairRequest(body, Origin())).status;
        EXPECT_GE(status, 400) << body.constData();
        EXPECT_LT(status, 500) << body.constData();
    }
}

TEST_F(WebRemoteTest, APairedBrowserGetsTheHouseAndCachedPictures)
{
    const QByteArray cookie = PairDevice();
    const CWireReply page = SendRaw(Port(), Get("/", cookie));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.Header("Content-Security-Policy").left(18), "default-src 'self'");

    const QJsonObject house =
        QJsonDocument::fromJson(SendRaw(Port(), Get("/api/house", cookie)).body).object();
    const QJsonObject actor = house["rooms"][0]["actors"][0].toObject();
    EXPECT_EQ(house["rooms"][0]["name"].toString(), QStringLiteral("Küche"));
    EXPECT_EQ(actor["name"].toString(), QStringLiteral("Deckenlicht"));
    EXPECT_EQ(actor["kind"].toString(), QStringLiteral("switch"));
    EXPECT_EQ(actor["x"].toInt(), 40);
    EXPECT_EQ(actor["state"].toString(), QStringLiteral("initial"));
    EXPECT_EQ(actor["mark"].toString(), QStringLiteral("bad"));
    EXPECT_EQ(house["rooms"][0]["actors"][1]["controls"].toString(), QStringLiteral("slider"));

    const QByteArray picture = actor["pictures"][1].toString().toLatin1();
    const CWireReply png = SendRaw(Port(), Get(picture, cookie));
    ASSERT_EQ(png.status, 200);
    EXPECT_EQ(png.Header("Content-Type"), "image/png");
    EXPECT_TRUE(png.body.startsWith("\x89PNG"));
    const QByteArray etag = png.Header("ETag");
    const QByteArray again =
        Get(picture, cookie).replace("\r\n\r\n", "\r\nIf-None-Match: " + etag + "\r\n\r\n");
    EXPECT_EQ(SendRaw(Port(), again).status, 304);
}

struct CLimitCase
{
    const char* name;
    QByteArray request;
    int status;
};

class RemoteLimitTest : public RemoteFixture, public ::testing::WithParamInterface<CLimitCase>
{
};

TEST_P(RemoteLimitTest, AnOversizedOrMalformedRequestGetsAClientError)
{
    EXPECT_EQ(SendRaw(Port(), GetParam().request).status, GetParam().status);
    // The server goes on serving.
    EXPECT_EQ(SendRaw(Port(), Get("/api/house")).status, 401);
}

QByteArray WithHeaders(int count)
{
    QByteArray request = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < count; ++i)
        request += "X-" + QByteArray::number(i) + ": 1\r\n";
    return request + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RemoteLimitTest,
    ::testing::Values(CLimitCase{"OversizedHead",
                                 "GET / HTTP/1.1\r\nX: " + QByteArray(kMaxRequestHeadBytes, 'a') + "\r\n\r\n",
                                 431},
                      CLimitCase{"TooManyHeaders", WithHeaders(kMaxRequestHeaders + 1), 431},
                      CLimitCase{"OversizedBody",
                                 "POST /api/pair HTTP/1.1\r\nContent-Length: " +
                                     QByteArray::number(kMaxRequestBodyBytes + 1) + "\r\n\r\n",
                                 413},
                      CLimitCase{"ChunkedBody",
                                 "POST /api/pair HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
                                 411},
                      CLimitCase{"Garbage", "\x16\x03\x01\x02\xff\x01\xfe\x01\xfc\x03\x03\r\n\r\n", 400},
                      CLimitCase{"TwoRequestsAtOnce", "GET / HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\n\r\n", 400},
                      CLimitCase{"UnknownMethod", "BREW / HTTP/1.1\r\n\r\n", 405}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRemoteTest, AClientThatNeverFinishesItsRequestIsTimedOut)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), Port());
    ASSERT_TRUE(SpinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("GET / HTTP/1.1\r\nHost: x\r\n");
    QByteArray answer;
    EXPECT_TRUE(SpinUntil(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        kHeadTimeoutMs + 3000));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 408"));
}

TEST_F(WebRemoteTest, TheConnectionAfterTheLastAllowedIsRefusedAndServiceResumes)
{
    std::vector<std::unique_ptr<QTcpSocket>> open;
    for (int i = 0; i < kMaxConnections; ++i) {
        open.push_back(std::make_unique<QTcpSocket>());
        open.back()->connectToHost(QStringLiteral("127.0.0.1"), Port());
    }
    ASSERT_TRUE(SpinUntil([&] {
        for (const auto& socket : open) {
            if (socket->state() != QAbstractSocket::ConnectedState)
                return false;
        }
        return true;
    }));
    EXPECT_EQ(SendRaw(Port(), Get("/")).status, 503);
    open.clear();
    EXPECT_TRUE(SpinUntil([&] { return SendRaw(Port(), Get("/"), 500).status == 401; }));
}

} // namespace
