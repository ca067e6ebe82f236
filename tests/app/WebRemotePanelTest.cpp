#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/Settings.h"
#include "remote/WebRemote.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExampleHouseFile.h"
#include "tests/support/GatewaySimulator.h"
#include "view/PlanView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

namespace {

constexpr int kPort = 18046;

class WebRemotePanel : public AppTest
{
};

// Counts the paints a widget gets: a grab paints afresh, so only these say the screen changed.
class CPaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }
    int m_paints = 0;
};

// The panel and a browser on the same house: a command from the browser shows on the panel's
// plan as a tap there would, first unsettled while it is under way, then settled. The gateway
// answers late, so the panel has the time to show the first.
TEST_F(WebRemotePanel, ABrowsersCommandShowsOnThePanelSendingThenConfirmed)
{
    CGatewaySimulator gateway({"--delay", "400"});
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    QTemporaryDir scratch;
    const QString project = scratch.filePath("Beispielhaus.qvx");
    ASSERT_TRUE(WriteExampleHouse(project, gateway.Address()));
    WriteGatewaySettings(gateway.AddressText(), QStringLiteral("FS20/"));
    WriteFileNameSetting(project);
    WriteWebRemoteSetting(true);
    WriteWebRemotePortSetting(kPort);
    Model().m_sendTimeout = 2000;

    CPlanApp app(Model());
    ASSERT_TRUE(app.Startup());
    CWebRemote& remote = *app.WebRemote();
    ASSERT_TRUE(remote.IsRunning());
    CPlanView& view = app.MainFrame()->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    CHttpRequest pair;
    pair.method = "POST";
    pair.path = "/api/pair";
    pair.headers = {qMakePair(QByteArray("Host"), QByteArray("h")),
                    qMakePair(QByteArray("Origin"), QByteArray("http://h")),
                    qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))};
    pair.body = "{\"code\":\"" + remote.NewPairingCode().toLatin1() + "\"}";
    QByteArray cookie;
    for (const auto& [name, value] : remote.Handle(pair).headers) {
        if (name == "Set-Cookie")
            cookie = value.split(';').value(0);
    }
    ASSERT_FALSE(cookie.isEmpty());

    // "Deckenlampe" is the first actor of the first room, at 104, 110.
    const std::shared_ptr<CActor> lamp = Model().Room(0).Actors()[0];
    const QRect place(104, 110, 32, 32);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->m_state.load() != ActorState::Initial; }, 5000));
    const QImage before = view.grab(place).toImage();

    QWebSocket browser;
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(kPort)));
    request.setRawHeader("Cookie", cookie);
    request.setRawHeader("Origin", "http://127.0.0.1:" + QByteArray::number(kPort));
    browser.open(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }, 5000));
    const int id = remote.House()["rooms"][0]["actors"][0]["id"].toInt();
    QTest::qWait(200);
    CPaintCounter paints;
    view.installEventFilter(&paints);
    browser.sendTextMessage(QStringLiteral("{\"type\":\"toggle\",\"id\":%1}").arg(id));

    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->m_state.load() == ActorState::Sending; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.m_paints > 0; }, 300))
        << "the panel was not repainted for the command under way";
    EXPECT_EQ(lamp->m_state.load(), ActorState::Sending);
    const QImage sending = view.grab(place).toImage();
    EXPECT_NE(sending, before) << "the panel does not show the command under way";

    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->m_state.load() == ActorState::Confirmed; }, 5000))
        << gateway.Output();
    QTest::qWait(100);
    const QImage confirmed = view.grab(place).toImage();
    EXPECT_NE(confirmed, sending);
    EXPECT_NE(confirmed, before);
    EXPECT_TRUE(gateway.WaitForLines("system 2 hc 11 hc2 11 address 1 value 255")) << gateway.Output();
}

} // namespace
