#pragma once

#include "remote/HttpMessage.h"

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class CConnectionGate;
class QHttpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// The one place that speaks to Qt's HTTP server (a technical preview in Qt 6.4, so a later Qt
// changes this file alone). It listens through the connection gate, turns each request into a
// CHttpRequest for the handler and its CHttpReply into the answer, and closes the connection
// after it. WebSocket upgrades that the check lets through become QWebSockets, handed to the
// receiver of webSocketOpened.
class CHttpAdapter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<CHttpReply(const CHttpRequest& request)>;
    // An upgrade goes on when this returns nothing; else the reply is the answer.
    using UpgradeCheck = std::function<std::optional<CHttpReply>(const CHttpRequest& request)>;

    CHttpAdapter(Handler handler, UpgradeCheck upgradeCheck, QObject* parent = nullptr);
    ~CHttpAdapter() override;

    // False when the port cannot be had (in use, or not ours to take).
    bool Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const;
    QString ErrorText() const;
    int OpenConnections() const;

signals:
    // The receiver owns the socket from here.
    void webSocketOpened(QWebSocket* socket);
    // A request refused before it reached the handler.
    void refused(const QHostAddress& peer, int status, const QByteArray& why);

private:
    void OnUpgrade(QTcpSocket* socket, const CHttpRequest& request);

    Handler m_handler;
    UpgradeCheck m_upgradeCheck;
    std::unique_ptr<QHttpServer> m_server;
    CConnectionGate* m_gate = nullptr;
    QWebSocketServer* m_sockets = nullptr;
};
