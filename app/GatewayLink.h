#pragma once

#include "gateway/LinkWatch.h"
#include "gateway/Reconnect.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>

class CConnectDlg;
class CHouseModel;
class CMainFrame;
class CProjectDocument;

// How the program finds its gateway and keeps it: the handshake at start-up, the connect
// dialog, the retries in the background while the stored gateway does not answer (at start-up,
// after the connect dialog's "Demo", and when a running link goes silent), and the offer to
// move the project's actors to a gateway that answers at another address. In a kiosk no dialog
// that needs a keyboard ever appears: the retries alone bring the link back. Lives on the
// user-interface thread; the worker and the retry thread reach it only through queued calls.
class CGatewayLink : public QObject
{
    Q_OBJECT

public:
    CGatewayLink(CHouseModel& model, CProjectDocument& document);
    ~CGatewayLink() override;

    void SetFrame(CMainFrame* frame) { m_frame = frame; }
    void SetKiosk(bool kiosk) { m_kiosk = kiosk; }
    // The background retries (tests give them a faster schedule).
    CReconnect& Reconnect() { return m_reconnect; }
    // For the worker: what it tells of the link, handed over to this thread.
    std::function<void(LinkEvent)> WorkerReport();

    // The handshake with the stored address; when it fails, the retries start, and outside a
    // kiosk the connect dialog opens with that address filled in.
    void ConnectAtStartup();
    // "Verbinden...": the connect dialog. A gateway proven in the background meanwhile closes it.
    void OnConnect();
    // Ends the retries (before the worker and the frame go).
    void Stop();

private:
    // Retries with the usable ones of `candidates`, in their order.
    void StartRetries(const QStringList& candidates);
    void OnProven(const QString& address, const CHandshakeResult& result);
    void OnLinkLost();
    void OnOwnFrames();
    void Connected();
    void OfferGatewayMove(const QString& address);
    void UpdateTitle();

    CHouseModel& m_model;
    CProjectDocument& m_document;
    CMainFrame* m_frame = nullptr;
    bool m_kiosk = false;
    CReconnect m_reconnect;
    QPointer<CConnectDlg> m_dialog;
    // The moves offered in this run ("old>new"): each is asked once.
    std::set<QString> m_offeredMoves;
};
