#include "dialogs/WebRemoteDlg.h"

#include "dialogs/QrImage.h"
#include "remote/WebRemote.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kQrModulePixels = 4;
constexpr int kClockMs = 1000;
} // namespace

CWebRemoteDlg::CWebRemoteDlg(CWebRemote& remote, bool on, int port, QWidget* parent)
    : QDialog(parent), m_on(on), m_port(port), m_remote(remote)
{
    setWindowTitle(tr("Fernbedienung im Netz"));
    auto* layout = new QVBoxLayout(this);

    m_enabled = new QCheckBox(tr("Fernbedienung im Netz einschalten"), this);
    m_enabled->setObjectName(QStringLiteral("enabled"));
    m_enabled->setChecked(on);
    layout->addWidget(m_enabled);

    auto* form = new QFormLayout;
    m_portField = new QSpinBox(this);
    m_portField->setObjectName(QStringLiteral("port"));
    m_portField->setRange(1, 65535);
    m_portField->setValue(port);
    form->addRow(tr("Port:"), m_portField);
    m_url = new QLabel(this);
    m_url->setObjectName(QStringLiteral("url"));
    m_url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Adresse:"), m_url);
    layout->addLayout(form);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* pairing = new QGroupBox(tr("Gerät koppeln"), this);
    auto* pairingLayout = new QHBoxLayout(pairing);
    m_qr = new QLabel(pairing);
    m_qr->setObjectName(QStringLiteral("qr"));
    pairingLayout->addWidget(m_qr);
    auto* codeColumn = new QVBoxLayout;
    codeColumn->addWidget(new QLabel(tr("Einmal-Code:"), pairing));
    m_code = new QLabel(pairing);
    m_code->setObjectName(QStringLiteral("code"));
    QFont big = m_code->font();
    big.setPointSizeF(big.pointSizeF() * 2.5);
    big.setBold(true);
    m_code->setFont(big);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeColumn->addWidget(m_code);
    m_remaining = new QLabel(pairing);
    codeColumn->addWidget(m_remaining);
    m_newCode = new QPushButton(tr("Neuer Code"), pairing);
    codeColumn->addWidget(m_newCode);
    codeColumn->addStretch();
    pairingLayout->addLayout(codeColumn);
    layout->addWidget(pairing);

    auto* devices = new QGroupBox(tr("Gekoppelte Geräte"), this);
    auto* devicesLayout = new QVBoxLayout(devices);
    m_devices = new QListWidget(devices);
    m_devices->setObjectName(QStringLiteral("devices"));
    devicesLayout->addWidget(m_devices);
    m_revoke = new QPushButton(tr("Entfernen"), devices);
    m_revoke->setObjectName(QStringLiteral("revoke"));
    devicesLayout->addWidget(m_revoke, 0, Qt::AlignRight);
    layout->addWidget(devices);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Schließen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);

    m_clock = new QTimer(this);
    m_clock->setInterval(kClockMs);
    connect(m_clock, &QTimer::timeout, this, &CWebRemoteDlg::ShowRemaining);
    m_clock->start();

    connect(m_enabled, &QCheckBox::toggled, this, &CWebRemoteDlg::ApplyOnOff);
    connect(m_portField, &QSpinBox::editingFinished, this, [this] {
        if (m_portField->value() != m_port)
            ApplyOnOff();
    });
    connect(m_newCode, &QPushButton::clicked, this, [this] {
        m_remote.NewPairingCode();
        ShowPairing();
    });
    connect(m_devices, &QListWidget::currentRowChanged, this,
            [this](int row) { m_revoke->setEnabled(row >= 0); });
    connect(m_revoke, &QPushButton::clicked, this, &CWebRemoteDlg::RevokeSelected);
    connect(&m_remote, &CWebRemote::devicesChanged, this, [this] {
        ShowDevices();
        ShowPairing();
    });

    if (m_remote.IsRunning() && m_remote.Pairing().CurrentCode().isEmpty())
        m_remote.NewPairingCode();
    ShowPairing();
    ShowDevices();
}

void CWebRemoteDlg::ApplyOnOff()
{
    m_on = m_enabled->isChecked();
    m_port = m_portField->value();
    m_status->clear();
    if (!m_on) {
        m_remote.Stop();
    } else if (!m_remote.IsRunning() || m_remote.Port() != m_port) {
        if (m_remote.Start(quint16(m_port)))
            m_remote.NewPairingCode();
        else
            m_status->setText(
                tr("Port %1 lässt sich nicht öffnen: %2").arg(m_port).arg(m_remote.ErrorText()));
    }
    ShowPairing();
}

void CWebRemoteDlg::ShowPairing()
{
    const bool running = m_remote.IsRunning();
    const QString code = running ? m_remote.Pairing().CurrentCode() : QString();
    m_url->setText(running ? m_remote.Url() : tr("(aus: nichts im Netz wartet auf Verbindungen)"));
    m_qr->setPixmap(running ? QPixmap::fromImage(QrImage(m_remote.Url(), kQrModulePixels)) : QPixmap());
    m_qr->setAccessibleName(running ? tr("QR-Code der Adresse %1").arg(m_remote.Url()) : QString());
    m_code->setText(code.isEmpty() ? QStringLiteral("–") : code.left(3) + QLatin1Char(' ') + code.mid(3));
    m_code->setAccessibleName(code);
    m_newCode->setEnabled(running);
    ShowRemaining();
}

void CWebRemoteDlg::ShowRemaining()
{
    if (!m_remote.IsRunning()) {
        m_remaining->clear();
        return;
    }
    const qint64 seconds = (m_remote.Pairing().CodeRemainingMs() + 999) / 1000;
    if (seconds <= 0) {
        m_remaining->setText(tr("Abgelaufen oder benutzt"));
        m_code->setText(QStringLiteral("–"));
        return;
    }
    m_remaining->setText(
        tr("Gültig noch %1:%2 für ein Gerät").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void CWebRemoteDlg::ShowDevices()
{
    m_devices->clear();
    for (const CPairedDevice& device : m_remote.Devices()) {
        auto* item = new QListWidgetItem(
            tr("%1 (zuletzt gesehen %2)")
                .arg(device.name, QLocale().toString(device.lastSeen.toLocalTime(), QLocale::ShortFormat)),
            m_devices);
        item->setData(Qt::UserRole, device.id);
    }
    m_revoke->setEnabled(m_devices->currentRow() >= 0);
}

void CWebRemoteDlg::RevokeSelected()
{
    const QListWidgetItem* item = m_devices->currentItem();
    if (item)
        m_remote.Revoke(item->data(Qt::UserRole).toString());
}
