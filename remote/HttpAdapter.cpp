#include "remote/HttpAdapter.h"

#include "remote/ConnectionGate.h"
#include "remote/RemoteLimits.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Marks a connection that has had its answer: anything more on it is not served.
const char kAnsweredProperty[] = "quorvelAnswered";

QByteArray MethodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

CHttpRequest FromLibrary(const QHttpServerRequest& request)
{
    CHttpRequest ours;
    ours.method = MethodName(request.method());
    ours.path = request.url().path(QUrl::FullyEncoded).toUtf8();
    ours.query = request.url().query(QUrl::FullyEncoded).toUtf8();
    ours.headers = request.headers();
    ours.body = request.body();
    ours.peer = request.remoteAddress();
    return ours;
}

} // namespace

CHttpAdapter::CHttpAdapter(Handler handler, UpgradeCheck upgradeCheck, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_upgradeCheck(std::move(upgradeCheck)),
      m_server(std::make_unique<QHttpServer>())
{
    m_server->setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        QTcpSocket* socket = responder.socket();
        if (socket->property(kAnsweredProperty).isValid()) {
            socket->abort();
            return;
        }
        socket->setProperty(kAnsweredProperty, true);
        const CHttpReply reply = m_handler(FromLibrary(request));
        QHttpServerResponse response(reply.contentType, reply.body,
                                     QHttpServerResponder::StatusCode(reply.status));
        for (const auto& [name, value] : reply.headers)
            response.addHeader(name, value);
        response.addHeader("Connection", "close");
        response.write(std::move(responder));
        socket->disconnectFromHost();
    });

    m_gate = new CConnectionGate(m_server.get());
    connect(m_gate, &CConnectionGate::refused, this, &CHttpAdapter::refused);
    connect(m_gate, &CConnectionGate::upgradeRequested, this,
            [this](QTcpSocket* socket, const CRequestHead& head) {
                CHttpRequest request = head.request;
                request.peer = socket->peerAddress();
                OnUpgrade(socket, request);
            });

    m_sockets = new QWebSocketServer(QStringLiteral("QuorvelMobile"), QWebSocketServer::NonSecureMode, this);
    m_sockets->setHandshakeTimeout(kHeadTimeoutMs);
    connect(m_sockets, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = m_sockets->nextPendingConnection()) {
            socket->setParent(nullptr);
            socket->setMaxAllowedIncomingMessageSize(kMaxLiveMessageBytes);
            socket->setMaxAllowedIncomingFrameSize(kMaxLiveMessageBytes);
            emit webSocketOpened(socket);
        }
    });
}

CHttpAdapter::~CHttpAdapter() = default;

bool CHttpAdapter::Listen(const QHostAddress& address, quint16 port)
{
    // Bound once it listens: the server takes only a listening socket.
    if (!m_gate->listen(address, port))
        return false;
    m_server->bind(m_gate);
    return true;
}

quint16 CHttpAdapter::Port() const
{
    return m_gate->serverPort();
}

QString CHttpAdapter::ErrorText() const
{
    return m_gate->errorString();
}

int CHttpAdapter::OpenConnections() const
{
    return m_gate->OpenConnections();
}

void CHttpAdapter::OnUpgrade(QTcpSocket* socket, const CHttpRequest& request)
{
    if (const std::optional<CHttpReply> refusal = m_upgradeCheck(request)) {
        emit refused(request.peer, refusal->status, "live channel refused");
        CConnectionGate::AnswerAndClose(socket, *refusal);
        return;
    }
    m_sockets->handleConnection(socket);
}
