#pragma once

#include <QDialog>

class QLineEdit;

// Dialog 165: asks for the gateway's address after the start-up handshake failed. OK proves
// the typed address with a handshake; "Demo" (also Escape and the window's close button, the
// dialog's cancel) goes on without a gateway.
class CConnectDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CConnectDlg(QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    QLineEdit* m_address;
};
