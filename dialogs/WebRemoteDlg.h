#pragma once

#include <QDialog>

class CWebRemote;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

// "Fernbedienung im Netz...": switches the web remote on and off, sets its port, and pairs
// phones and tablets: it shows the address, its QR code and a one-time code, and lists the
// paired devices with a way to revoke each. It acts on the remote while it is open (a phone
// pairs while the user watches); the caller stores m_on and m_port after it closes.
class CWebRemoteDlg : public QDialog
{
    Q_OBJECT

public:
    CWebRemoteDlg(CWebRemote& remote, bool on, int port, QWidget* parent = nullptr);

    bool m_on = false;
    int m_port = 0;

private:
    void ApplyOnOff();
    void ShowPairing();
    void ShowRemaining();
    void ShowDevices();
    void RevokeSelected();

    CWebRemote& m_remote;
    QCheckBox* m_enabled;
    QSpinBox* m_portField;
    QLabel* m_status;
    QLabel* m_url;
    QLabel* m_qr;
    QLabel* m_code;
    QLabel* m_remaining;
    QPushButton* m_newCode;
    QListWidget* m_devices;
    QPushButton* m_revoke;
    QTimer* m_clock;
};
