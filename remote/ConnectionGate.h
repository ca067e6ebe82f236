#pragma once

#include "remote/RequestHead.h"

#include <QTcpServer>

class QTcpSocket;

// The remote's listening socket. It accepts each connection itself and reads the request's
// head before anyone else sees a byte of it, so the limits hold whatever the HTTP library
// would allow: at most kMaxConnections open, a head within its size and header count, a body
// that states a small length, no client that dawdles. Then it hands the connection on, with the
// request still unread in the socket: a plain request to the HTTP server that takes pending
// connections from it, a WebSocket upgrade through upgradeRequested. Each connection carries
// one request: the adapter closes it after its answer.
class CConnectionGate : public QTcpServer
{
    Q_OBJECT
public:
    explicit CConnectionGate(QObject* parent = nullptr);

    int OpenConnections() const { return m_open; }
    // Writes a whole answer to a socket the gate has let go of, and closes it.
    static void AnswerAndClose(QTcpSocket* socket, const CHttpReply& reply);

signals:
    // A complete WebSocket upgrade request; the receiver takes the socket over.
    void upgradeRequested(QTcpSocket* socket, const CRequestHead& head);
    // A request the gate answered itself (refused), for the log.
    void refused(const QHostAddress& peer, int status, const QByteArray& why);

protected:
    void incomingConnection(qintptr handle) override;

private:
    void Watch(QTcpSocket* socket);
    void Refuse(QTcpSocket* socket, int status, const QByteArray& why);
    void RefuseWhenHeard(QTcpSocket* socket);
    void HandOver(QTcpSocket* socket);

    int m_open = 0;
    // Connections beyond the limit, waiting for their refusal.
    int m_refusing = 0;
};
