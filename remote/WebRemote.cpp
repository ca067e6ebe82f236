#include "remote/WebRemote.h"

#include "model/HouseModel.h"
#include "model/SendAgain.h"
#include "remote/HouseJson.h"
#include "remote/HttpAdapter.h"
#include "remote/LiveMessage.h"
#include "remote/RemoteLimits.h"
#include "remote/RemoteLog.h"
#include "remote/WebTexts.h"

#include <QJsonDocument>
#include <QNetworkInterface>
#include <QTimer>
#include <QUndoStack>
#include <QWebSocket>

namespace {
// Close codes of the live channel beyond the standard ones.
constexpr int kCloseRevoked = 4001;
constexpr int kCloseTooSlow = 4002;
// How long a revoked page has to answer the close before its connection is cut.
constexpr int kRevokeGraceMs = 300;
} // namespace

CWebRemote::CWebRemote(CHouseModel& model, QUndoStack* history, const QString& devicesPath, QObject* parent)
    : QObject(parent), m_model(model), m_devices(devicesPath),
      m_feed(model, m_ids, [this](const QJsonObject& message) { Broadcast(message); })
{
    CModelEvents::CListener listener;
    listener.actorQueued = [this](const std::shared_ptr<CActor>& actor, const CModelEvents::CQueued& queued) {
        if (IsRunning())
            m_feed.OnQueued(actor, queued);
    };
    listener.statesChanged = [this] {
        if (IsRunning())
            m_feed.OnStatesChanged();
    };
    listener.shapeChanged = [this] { OnShapeChanged(); };
    m_subscription = m_model.m_events.Subscribe(std::move(listener));
    if (history)
        connect(history, &QUndoStack::indexChanged, this, [this] { OnShapeChanged(); });
}

CWebRemote::~CWebRemote()
{
    Stop();
    m_model.m_events.Unsubscribe(m_subscription);
}

bool CWebRemote::Start(quint16 port, const QHostAddress& address)
{
    Stop();
    auto adapter =
        std::make_unique<CHttpAdapter>([this](const CHttpRequest& request) { return Handle(request); },
                                       [this](const CHttpRequest& request) { return CheckUpgrade(request); });
    if (!adapter->Listen(address, port)) {
        m_error = adapter->ErrorText();
        qCWarning(lcRemote, "cannot listen on port %u: %s", unsigned(port), qUtf8Printable(m_error));
        return false;
    }
    connect(adapter.get(), &CHttpAdapter::webSocketOpened, this, &CWebRemote::OnWebSocket);
    connect(adapter.get(), &CHttpAdapter::refused, this,
            [](const QHostAddress& peer, int status, const QByteArray& why) {
                qCInfo(lcRemote, "%d for %s: %s", status, qUtf8Printable(peer.toString()), why.constData());
            });
    m_adapter = std::move(adapter);
    m_error.clear();
    m_feed.Reset();
    m_lastShape = QJsonObject();
    qCInfo(lcRemote, "serving on port %u", unsigned(Port()));
    return true;
}

void CWebRemote::Stop()
{
    if (!m_adapter)
        return;
    for (const CClient& client : std::exchange(m_clients, {})) {
        client.socket->disconnect(this);
        client.socket->abort();
        client.socket->deleteLater();
    }
    m_adapter.reset();
    m_devices.Flush();
    qCInfo(lcRemote, "stopped");
}

quint16 CWebRemote::Port() const
{
    return m_adapter ? m_adapter->Port() : 0;
}

QString CWebRemote::Url() const
{
    QString host = QStringLiteral("127.0.0.1");
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            host = address.toString();
            break;
        }
    }
    return QStringLiteral("http://%1:%2/").arg(host).arg(Port());
}

bool CWebRemote::Revoke(const QString& id)
{
    if (!m_devices.Revoke(id))
        return false;
    qCInfo(lcRemote, "device %s revoked", qUtf8Printable(id));
    for (const CClient& client : m_clients) {
        if (client.device != id)
            continue;
        QWebSocket* socket = client.socket;
        socket->close(QWebSocketProtocol::CloseCode(kCloseRevoked), QStringLiteral("revoked"));
        // A page that does not answer the close loses its connection all the same.
        QTimer::singleShot(kRevokeGraceMs, socket, [socket] { socket->abort(); });
    }
    emit devicesChanged();
    return true;
}

QJsonObject CWebRemote::House()
{
    QJsonObject house = HouseJson(m_model, m_ids, m_pictures);
    house.insert("texts", WebTexts());
    return house;
}

QJsonObject CWebRemote::HouseMessage()
{
    return QJsonObject{{"type", "house"}, {"seq", m_feed.Sequence()}, {"house", House()}};
}

void CWebRemote::OnShapeChanged()
{
    if (!IsRunning())
        return;
    m_ids.Prune();
    // Outcomes waiting to be told go first, so the new house never goes back behind them.
    m_feed.OnStatesChanged();
    const QJsonObject house = House();
    if (house == m_lastShape)
        return;
    m_lastShape = house;
    Broadcast(QJsonObject{{"type", "house"}, {"seq", m_feed.Sequence()}, {"house", house}});
    m_feed.Reset();
}

void CWebRemote::OnWebSocket(QWebSocket* socket)
{
    CHttpRequest request;
    for (const QByteArray& name : socket->request().rawHeaderList())
        request.headers.append(qMakePair(name, socket->request().rawHeader(name)));
    const QString device = DeviceOf(request);
    // The gate checked the token a moment ago; a revoke in between is caught here.
    if (device.isEmpty()) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        socket->deleteLater();
        return;
    }
    m_clients.push_back({socket, device});
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { OnLiveMessage(socket, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, socket,
            [socket] { socket->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
    // Queued: a socket closed while the clients are walked leaves the list after the walk.
    connect(
        socket, &QWebSocket::disconnected, this,
        [this, socket] {
            std::erase_if(m_clients, [socket](const CClient& client) { return client.socket == socket; });
            socket->deleteLater();
        },
        Qt::QueuedConnection);
    m_feed.OnStatesChanged();
    SendTo(socket, HouseMessage());
}

void CWebRemote::OnLiveMessage(QWebSocket* socket, const QString& text)
{
    const QJsonObject reply = LiveReply(text, socket->peerAddress().toString());
    if (!reply.isEmpty())
        SendTo(socket, reply);
}

QJsonObject CWebRemote::LiveReply(const QString& text, const QString& from)
{
    CLiveCommand command;
    QString why;
    if (!ParseLiveCommand(text.toUtf8(), command, why)) {
        qCInfo(lcRemote, "bad live message from %s: %s", qUtf8Printable(from), qUtf8Printable(why));
        return QJsonObject{{"type", "error"}, {"message", why}};
    }
    return RunCommand(command);
}

QJsonObject CWebRemote::RunCommand(const CLiveCommand& command)
{
    const auto refuse = [&](const char* reason) {
        return QJsonObject{{"type", "refused"}, {"id", command.id}, {"reason", reason}};
    };
    if (command.kind == CLiveCommand::Kind::Sync) {
        if (m_model.IsEditMode())
            return refuse("edit mode");
        if (command.id >= m_model.RoomCount())
            return refuse("unknown room");
        m_roomSync.Start(m_model.Room(command.id));
        return QJsonObject();
    }
    const std::shared_ptr<CActor> actor = m_ids.Find(command.id);
    if (!actor || actor->m_deleted.load())
        return refuse("unknown actor");
    if (m_model.IsEditMode())
        return refuse("edit mode");
    const bool isSwitch = actor->m_kind == ActorKind::Switch;
    const int confirmed = actor->m_confirmedValue.load();
    int value = 0;
    switch (command.kind) {
    case CLiveCommand::Kind::Toggle:
        if (!isSwitch)
            return refuse("not a switch");
        value = confirmed == kSwitchOff ? kSwitchOn : kSwitchOff;
        break;
    case CLiveCommand::Kind::Level:
        if (isSwitch)
            return refuse("not a dimmer");
        value = command.value;
        break;
    case CLiveCommand::Kind::Step:
        if (isSwitch)
            return refuse("not a dimmer");
        value = std::clamp(confirmed + command.value, 0, kDimmerMaxLevel);
        if (value == confirmed)
            return refuse("at its limit");
        break;
    case CLiveCommand::Kind::Send:
        if (isSwitch ? command.value != kSwitchOff && command.value != kSwitchOn
                     : command.value > kDimmerMaxLevel)
            return refuse("not a value of this actor");
        value = command.value;
        break;
    case CLiveCommand::Kind::Sync:
        break;
    }
    // The queue tells every screen, this browser too, through the feed.
    if (!m_model.QueueActor(actor, value))
        return refuse("busy");
    return QJsonObject();
}

void CWebRemote::SendTo(QWebSocket* socket, const QJsonObject& message)
{
    if (socket->bytesToWrite() > kMaxPendingLiveBytes) {
        qCInfo(lcRemote, "dropping a live channel that does not read");
        socket->close(QWebSocketProtocol::CloseCode(kCloseTooSlow), QStringLiteral("too slow"));
        return;
    }
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void CWebRemote::Broadcast(const QJsonObject& message)
{
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    for (const CClient& client : m_clients) {
        if (client.socket->bytesToWrite() > kMaxPendingLiveBytes) {
            client.socket->close(QWebSocketProtocol::CloseCode(kCloseTooSlow), QStringLiteral("too slow"));
            continue;
        }
        client.socket->sendTextMessage(text);
    }
}
