#include "tests/remote/RemoteFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QThread>

bool SpinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QByteArray CWireReply::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

CWireReply SendRaw(quint16 port, const QByteArray& bytes, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!SpinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs))
        return {};
    socket.write(bytes);
    QByteArray received;
    SpinUntil(
        [&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    received += socket.readAll();

    CWireReply reply;
    const int end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    const QList<QByteArray> lines = received.left(end).split('\n');
    reply.status = lines[0].split(' ').value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        reply.headers.append(qMakePair(lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()));
    }
    reply.body = received.mid(end + 4);
    return reply;
}

CLiveClient::CLiveClient(quint16 port, const QByteArray& cookie, const QByteArray& origin)
{
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
        m_messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { m_closed = true; });
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(port)));
    if (!cookie.isEmpty())
        request.setRawHeader("Cookie", cookie);
    if (!origin.isEmpty())
        request.setRawHeader("Origin", origin);
    m_socket.open(request);
}

bool CLiveClient::WaitOpen()
{
    return SpinUntil([this] { return !m_messages.isEmpty() || m_closed; }) && !m_closed;
}

void RemoteFixture::SetUp()
{
    CHouseModel& model = m_project.m_model;
    model.m_sendTimeout = 50;
    model.m_sendAttempts = 1;
    auto room = std::make_shared<CRoom>();
    room->m_name = QStringLiteral("Küche");
    model.AppendRoom(room);
    m_switch = model.AppendActor(*room, 40, 60);
    m_switch->m_name = QStringLiteral("Deckenlicht");
    m_dimmer = model.AppendActor(*room, 120, 60);
    m_dimmer->m_kind = ActorKind::Dimmer;
    m_dimmer->m_name = QStringLiteral("Stehlampe");

    m_worker = std::make_unique<CSendWorker>(model, [&model] { model.m_events.PostStatesChanged(); });
    m_worker->Start();
    m_remote = std::make_unique<CWebRemote>(model, &m_project.m_document.History(),
                                            m_folder.filePath(QStringLiteral("devices.json")));
    ASSERT_TRUE(m_remote->Start(0, QHostAddress::LocalHost));
}

void RemoteFixture::TearDown()
{
    m_remote.reset();
    m_worker.reset();
    QCoreApplication::processEvents();
}

QByteArray RemoteFixture::Get(const QByteArray& path, const QByteArray& cookie) const
{
    QByteArray request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(Port()) + "\r\n";
    if (!cookie.isEmpty())
        request += "Cookie: " + cookie + "\r\n";
    return request + "\r\n";
}

QByteArray RemoteFixture::PairRequest(const QByteArray& json, const QByteArray& origin) const
{
    QByteArray request =
        "POST /api/pair HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(Port()) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) + "\r\n";
    if (!origin.isEmpty())
        request += "Origin: " + origin + "\r\n";
    return request + "\r\n" + json;
}

QByteArray RemoteFixture::PairDevice(const QString& name)
{
    const QString code = m_remote->NewPairingCode();
    const CWireReply reply = SendRaw(
        Port(),
        PairRequest("{\"code\":\"" + code.toLatin1() + "\",\"device\":\"" + name.toUtf8() + "\"}", Origin()));
    EXPECT_EQ(reply.status, 200);
    return reply.Header("Set-Cookie").split(';').value(0);
}

int RemoteFixture::SwitchId()
{
    const QJsonObject house = m_remote->House();
    return house["rooms"][0]["actors"][0]["id"].toInt();
}
