#pragma once

#include <QDialog>

#include <atomic>

class CHouseModel;
class QLineEdit;
class QPushButton;

// Dialog 165: asks for the gateway's address after the start-up handshake failed. OK proves
// the typed address with a handshake; "Demo" (also Escape and the window's close button, the
// dialog's cancel) goes on without a gateway, also while OK's handshake runs: it ends that
// handshake at once.
class CConnectDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CConnectDlg(CHouseModel& model, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

    // The last address whose handshake failed here, as typed; empty when none did.
    QString TriedAddress() const { return m_tried; }

private:
    CHouseModel& m_model;
    QLineEdit* m_address;
    QPushButton* m_ok;
    QString m_tried;
    // Set while OK's handshake runs; "Demo" meanwhile raises m_cancel and is carried out once the
    // handshake has ended.
    bool m_busy = false;
    bool m_demoAsked = false;
    std::atomic<bool> m_cancel{false};
};
