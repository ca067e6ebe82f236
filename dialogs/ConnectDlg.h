#pragma once

#include <QDialog>

class CHouseModel;
class QLineEdit;

// Dialog 165: asks for the gateway's address after the start-up handshake failed. OK proves
// the typed address with a handshake; "Demo" (also Escape and the window's close button, the
// dialog's cancel) goes on without a gateway.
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
    QString m_tried;
};
