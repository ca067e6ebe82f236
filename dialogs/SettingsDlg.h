#pragma once

#include <QDialog>

class QLineEdit;

// Dialog 157, "Einstellungen": the send timeout and the number of tries of the gateway
// exchange. Works on its two members; the caller copies them in and, after OK, back out.
class CSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CSettingsDlg(QWidget* parent = nullptr);

    // Shows the members in their fields; called when the dialog is shown.
    void UpdateFields();
    void accept() override;

    int m_sendTimeout = 0;
    int m_tries = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_timeoutField;
    QLineEdit* m_triesField;
};
