#include "app/GatewayLink.h"

#include "app/MainFrame.h"
#include "dialogs/BusyHandshake.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/UserPrompts.h"
#include "gateway/Protocol.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/EditCommands.h"
#include "project/ProjectDocument.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUndoStack>

#include <cstdio>

namespace {

// While a handshake of the connect dialog runs, a result proven in the background waits this
// long before it is looked at again, so the two never apply at once.
constexpr int kProvenRetryMs = 50;

const char kOwnFramesNotice[] = QT_TRANSLATE_NOOP(
    "CGatewayLink",
    "Aktoren senden an eine Adresse dieses Rechners, an der QuorvelMobile selbst den Port 7042 "
    "belegt: ihre Befehle kommen nur zum Programm selbst zurück und werden nie bestätigt. Bitte "
    "in den Objekteigenschaften die Adresse des Quorvel Q-40 eintragen.");
const char kMoveQuestion[] = QT_TRANSLATE_NOOP(
    "CGatewayLink",
    "Die Aktoren dieses Projekts senden an %1, das Gateway antwortet aber unter %2. Sollen alle "
    "Aktoren mit der Adresse %1 auf %2 umgestellt werden?");

QString Translated(const char* text)
{
    return QCoreApplication::translate("CGatewayLink", text);
}

bool IsUsableAddress(const QString& address)
{
    in_addr parsed{};
    return ParseGatewayAddress(address, parsed);
}

} // namespace

CGatewayLink::CGatewayLink(CHouseModel& model, CProjectDocument& document)
    : m_model(model), m_document(document),
      m_reconnect(model, [this](const QString& address, const CHandshakeResult& result) {
          QMetaObject::invokeMethod(
              this, [this, address, result] { OnProven(address, result); }, Qt::QueuedConnection);
      })
{
}

CGatewayLink::~CGatewayLink()
{
    Stop();
}

std::function<void(LinkEvent)> CGatewayLink::WorkerReport()
{
    return [this](LinkEvent event) {
        QMetaObject::invokeMethod(
            this,
            [this, event] {
                if (event == LinkEvent::Lost)
                    OnLinkLost();
                else
                    OnOwnFrames();
            },
            Qt::QueuedConnection);
    };
}

void CGatewayLink::Stop()
{
    m_reconnect.Stop();
    m_model.m_retryingGateway = false;
}

void CGatewayLink::ConnectAtStartup()
{
    QString address;
    QString systemList;
    ReadGatewaySettings(address, systemList);
    if (RunHandshakeBusy(m_model, address)) {
        Connected();
        return;
    }
    StartRetries({address});
    if (m_kiosk) {
        // Nobody at a panel can type an address; the retries alone bring the link back.
        std::fprintf(stderr, "quorvel-mobile: %s\n",
                     qUtf8Printable(QCoreApplication::translate(
                                        "CGatewayLink",
                                        "unter „%1“ antwortet kein Gateway; neue Versuche im Hintergrund")
                                        .arg(address)));
        return;
    }
    OnConnect();
}

void CGatewayLink::OnConnect()
{
    if (m_kiosk)
        return;
    CConnectDlg dialog(m_model, m_frame);
    m_dialog = &dialog;
    CUserPrompts::Instance().RunDialog(dialog);
    m_dialog = nullptr;
    if (m_model.m_connected.load()) {
        Stop();
        Connected();
        return;
    }
    // "Demo" goes on without the gateway for now; the retries keep looking for it, at the
    // address last typed first, then at the one that answered last.
    StartRetries({dialog.TriedAddress(), m_model.m_gatewayAddress});
}

void CGatewayLink::StartRetries(const QStringList& candidates)
{
    QStringList addresses;
    for (const QString& address : candidates) {
        if (IsUsableAddress(address) && !addresses.contains(address.trimmed()))
            addresses.append(address.trimmed());
    }
    if (addresses.isEmpty()) {
        UpdateTitle();
        return;
    }
    if (!m_reconnect.IsRunning() || m_reconnect.Addresses() != addresses)
        m_reconnect.Start(addresses);
    m_model.m_retryingGateway = true;
    UpdateTitle();
}

void CGatewayLink::OnProven(const QString& address, const CHandshakeResult& result)
{
    if (IsHandshakeRunning()) {
        QTimer::singleShot(kProvenRetryMs, this, [this, address, result] { OnProven(address, result); });
        return;
    }
    m_model.m_retryingGateway = false;
    if (m_model.m_connected.load() || !ApplyHandshake(m_model, address, result)) {
        UpdateTitle();
        return;
    }
    // The dialog's own caller goes on from here, as after its OK.
    if (m_dialog) {
        m_dialog->done(QDialog::Accepted);
        return;
    }
    Connected();
}

void CGatewayLink::OnLinkLost()
{
    StartRetries({m_model.m_gatewayAddress});
}

void CGatewayLink::OnOwnFrames()
{
    std::fprintf(stderr, "quorvel-mobile: %s\n",
                 qUtf8Printable(QCoreApplication::translate(
                     "CGatewayLink",
                     "Aktoren nennen eine Adresse dieses Rechners, an der das Programm selbst den "
                     "Port 7042 belegt; ihre Frames kommen nur zu ihm zurück und werden nie bestätigt")));
    if (!m_kiosk)
        CUserPrompts::Instance().Message(m_frame, Translated(kOwnFramesNotice));
}

void CGatewayLink::Connected()
{
    UpdateTitle();
    // A panel's project is not changed behind its owner's back; the designer is not there.
    if (!m_kiosk)
        OfferGatewayMove(m_model.m_gatewayAddress);
}

void CGatewayLink::OfferGatewayMove(const QString& address)
{
    const QString from = GatewayAddressToMove(m_model, address);
    if (from.isEmpty() || !m_offeredMoves.insert(from + QLatin1Char('>') + address).second)
        return;
    const QString question = Translated(kMoveQuestion).arg(from, address);
    if (CUserPrompts::Instance().Message(m_frame, question, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes) != QMessageBox::Yes)
        return;
    if (std::unique_ptr<QUndoCommand> move = MakeGatewayMove({m_model, m_document}, from, address))
        m_document.History().push(move.release());
}

void CGatewayLink::UpdateTitle()
{
    if (m_frame)
        m_frame->UpdateTitle();
}
