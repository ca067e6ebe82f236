#include "remote/ConnectionGate.h"

#include "remote/RemoteLimits.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// How long a connection beyond the limit may take to say what it wants before it is refused.
constexpr int kRefusalWaitMs = 1000;
} // namespace

CConnectionGate::CConnectionGate(QObject* parent) : QTcpServer(parent)
{
    // Connections wait in the kernel's backlog, not in our memory, until they are taken.
    setMaxPendingConnections(kMaxConnections);
}

void CConnectionGate::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_open >= kMaxConnections) {
        RefuseWhenHeard(socket);
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    Watch(socket);
}

void CConnectionGate::Watch(QTcpSocket* socket)
{
    // The timer and the reading live as long as the socket is ours, and end with the handover.
    auto* watch = new QObject(socket);
    auto* timer = new QTimer(watch);
    timer->setSingleShot(true);
    timer->start(kHeadTimeoutMs);
    connect(timer, &QTimer::timeout, watch, [this, socket, watch] {
        delete watch;
        Refuse(socket, 408, "request too slow");
    });
    connect(socket, &QTcpSocket::disconnected, watch, [socket] { socket->deleteLater(); });
    connect(socket, &QTcpSocket::readyRead, watch, [this, socket, watch] {
        const QByteArray received = socket->peek(kMaxRequestHeadBytes + kMaxRequestBodyBytes + 1);
        CRequestHead head;
        const HeadResult result = ParseRequestHead(received, head);
        if (result == HeadResult::Incomplete)
            return;
        if (result != HeadResult::Complete) {
            delete watch;
            Refuse(socket, StatusOf(result), "malformed or oversized request head");
            return;
        }
        if (received.size() < head.headBytes + head.contentLength)
            return; // the body is still on its way
        if (received.size() > head.headBytes + head.contentLength) {
            delete watch;
            Refuse(socket, 400, "more than one request on a connection");
            return;
        }
        delete watch;
        if (head.upgrade) {
            emit upgradeRequested(socket, head);
            return;
        }
        HandOver(socket);
    });
}

void CConnectionGate::HandOver(QTcpSocket* socket)
{
    // From here the HTTP server reads the request; only the size of what else may come and how
    // long the connection may stay are still watched.
    auto* watch = new QObject(socket);
    auto* idle = new QTimer(watch);
    idle->setSingleShot(true);
    idle->start(kIdleTimeoutMs);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::readyRead, watch, [socket] {
        if (socket->bytesAvailable() > kMaxRequestHeadBytes + kMaxRequestBodyBytes)
            socket->abort();
    });
    addPendingConnection(socket);
    emit newConnection();
    // The request already waits in the socket, and the server reads only on readyRead.
    QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
}

void CConnectionGate::Refuse(QTcpSocket* socket, int status, const QByteArray& why)
{
    emit refused(socket->peerAddress(), status, why);
    AnswerAndClose(socket, CHttpReply::Text(status, StatusText(status)));
}

void CConnectionGate::RefuseWhenHeard(QTcpSocket* socket)
{
    // A flood beyond the refusals in progress is cut without a word.
    if (m_refusing >= kMaxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The answer waits for the request: a socket closed on a request it has not read is reset,
    // and the reset would take the answer with it.
    ++m_refusing;
    connect(socket, &QObject::destroyed, this, [this] { --m_refusing; });
    auto* once = new QObject(socket);
    const auto refuse = [this, socket, once] {
        delete once;
        Refuse(socket, 503, "too many connections");
    };
    connect(socket, &QTcpSocket::readyRead, once, refuse);
    QTimer::singleShot(kRefusalWaitMs, once, refuse);
}

void CConnectionGate::AnswerAndClose(QTcpSocket* socket, const CHttpReply& reply)
{
    // What the peer sent is read away, so the close is an orderly one (see RefuseWhenHeard).
    socket->readAll();
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    socket->write(SerializeReply(reply));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // A peer that never reads its answer does not keep the socket: it goes after a moment.
    QTimer::singleShot(kHeadTimeoutMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}
