#pragma once

#include "model/ModelEvents.h"
#include "model/SendAgain.h"
#include "remote/ActorIds.h"
#include "remote/DeviceRegistry.h"
#include "remote/HttpMessage.h"
#include "remote/PairingGuard.h"
#include "remote/PictureStore.h"
#include "remote/StateFeed.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class CHouseModel;
class CHttpAdapter;
struct CLiveCommand;
class QUndoStack;
class QWebSocket;

// The web remote: serves the web app, the house, its pictures and the live channel to paired
// browsers, and puts their commands on the model's send queue like a tap on the panel. It lives
// on the thread of the event loop, the one thread that queues actors, and never talks to the
// gateway itself. Nothing listens until Start, and nothing after Stop.
class CWebRemote : public QObject
{
    Q_OBJECT
public:
    // history: the designer's undo stack, whose every step may change the house; may be null.
    CWebRemote(CHouseModel& model, QUndoStack* history, const QString& devicesPath,
               QObject* parent = nullptr);
    ~CWebRemote() override;

    bool Start(quint16 port, const QHostAddress& address = QHostAddress::Any);
    void Stop();
    bool IsRunning() const { return m_adapter != nullptr; }
    quint16 Port() const;
    QString ErrorText() const { return m_error; }
    // Where a phone on the home network finds the remote: the first address of this machine
    // that is not loopback (loopback when there is none).
    QString Url() const;

    // A fresh one-time code (the previous one stops working).
    QString NewPairingCode() { return m_pairing.NewCode(); }
    CPairingGuard& Pairing() { return m_pairing; }
    const std::vector<CPairedDevice>& Devices() const { return m_devices.Devices(); }
    // Forgets the device and closes its open pages' live channels at once.
    bool Revoke(const QString& id);

    int LiveClients() const { return int(m_clients.size()); }
    // The number of the last state message sent to the browsers.
    qint64 Sequence() const { return m_feed.Sequence(); }
    // The house as GET /api/house answers it.
    QJsonObject House();

    // One request through the whole of the remote's rules, as the adapter hands it over.
    CHttpReply Handle(const CHttpRequest& request);
    std::optional<CHttpReply> CheckUpgrade(const CHttpRequest& request);
    // One message a browser sent on the live channel, acted on; returns what that browser alone
    // is answered ("error", "refused"), or an empty object when the state feed tells every
    // browser what came of it. `from` names the browser in the log.
    QJsonObject LiveReply(const QString& text, const QString& from = QString());

signals:
    void devicesChanged();

private:
    struct CClient
    {
        QWebSocket* socket;
        QString device;
    };

    CHttpReply Pair(const CHttpRequest& request);
    CHttpReply Picture(const CHttpRequest& request, const QByteArray& key);
    CHttpReply Asset(const QString& name, int status = 200);
    QString DeviceOf(const CHttpRequest& request);
    void OnWebSocket(QWebSocket* socket);
    void OnLiveMessage(QWebSocket* socket, const QString& text);
    QJsonObject RunCommand(const CLiveCommand& command);
    void Broadcast(const QJsonObject& message);
    void SendTo(QWebSocket* socket, const QJsonObject& message);
    void OnShapeChanged();
    QJsonObject HouseMessage();

    CHouseModel& m_model;
    CDeviceRegistry m_devices;
    CPairingGuard m_pairing;
    CActorIds m_ids;
    CPictureStore m_pictures;
    CStateFeed m_feed;
    // "sync" messages: a room's remembered states fed through the send queue.
    CRoomSync m_roomSync{m_model};
    std::unique_ptr<CHttpAdapter> m_adapter;
    std::vector<CClient> m_clients;
    int m_subscription = 0;
    QString m_error;
    // The house last sent whole, without the states: a step of the history that changes
    // nothing the browsers show sends nothing.
    QJsonObject m_lastShape;
};
