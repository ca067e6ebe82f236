#include "dialogs/ConnectDlg.h"

#include "dialogs/BusyHandshake.h"
#include "dialogs/ControlId.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "res/CommandTable.h"
#include "res/ResourceIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const int kWidth = 186;
const int kHeight = 90;
const char kNoConnection[] = QT_TRANSLATE_NOOP(
    "CConnectDlg", "Es konnte keine Verbindung zum Gerät aufgebaut werden! (Q-40 FW >= 2.11 erforderlich!)");
const char kDemoNotice[] =
    QT_TRANSLATE_NOOP("CConnectDlg", "Im Demo Modus können keine Komponenten gesteuert werden!");
} // namespace

CConnectDlg::CConnectDlg(CHouseModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    // Titled after the command that opens it, without the dots that promise a dialog.
    QString title = CommandText(FindCommandRow(ID_CONNECT)->text);
    if (title.endsWith(QLatin1String("...")))
        title.chop(3);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    CDialogLayout layout(*this, kWidth, kHeight);

    // OK runs the handshake (accept), "Demo" is the cancel button (reject).
    m_ok = layout.AddCloseButton(tr("OK"), IDOK, 7, 69, 50, 14);
    layout.AddCloseButton(tr("Demo"), IDCANCEL, 70, 69, 50, 14);

    m_address = new QLineEdit(this);
    SetControlId(*m_address, IDC_CONNECT_ADDRESS);
    layout.Add(*m_address, 7, 17, 65, 14);
    // The field always opens with the stored address and is never read back into the model:
    // only a handshake that got a reply stores an address.
    m_address->setText(m_model.m_gatewayAddress);

    auto* prompt = new QLabel(tr("IP-Adresse eines Quorvel Q-40:"), this);
    layout.Add(*prompt, 7, 7, 106, 8);
    auto* firmware = new QLabel(tr("(Q-40 Firmware >= 2.11 erforderlich!)"), this);
    layout.Add(*firmware, 7, 43, 123, 8);
    layout.Finish();

    m_address->setFocus();
}

void CConnectDlg::accept()
{
    // Enter pressed again while the handshake runs.
    if (m_busy)
        return;
    m_busy = true;
    m_demoAsked = false;
    m_cancel = false;
    m_ok->setEnabled(false);
    m_address->setReadOnly(true);
    const bool connected = RunHandshakeBusy(m_model, m_address->text(), m_cancel);
    m_busy = false;
    m_ok->setEnabled(true);
    m_address->setReadOnly(false);
    if (m_demoAsked) {
        reject();
        return;
    }
    m_model.m_connected = connected;
    if (connected) {
        QDialog::accept();
        return;
    }
    m_tried = m_address->text().trimmed();
    CUserPrompts::Instance().Message(this, tr(kNoConnection));
}

void CConnectDlg::reject()
{
    if (m_busy) {
        m_demoAsked = true;
        m_cancel = true;
        return;
    }
    CUserPrompts::Instance().Message(this, tr(kDemoNotice));
    QDialog::reject();
}
