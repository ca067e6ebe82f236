#pragma once

#include "model/NightWindow.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTimeEdit;

// "Heimkehr und Nacht": how a wall panel looks after itself. The seconds without a touch after
// which the plan goes back to its first room (0: never), and the hours in which it sleeps.
// Works on its members; the caller copies them in and, after OK, back out.
class CPanelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CPanelDlg(QWidget* parent = nullptr);

    void accept() override;

    int m_idleReturn = 0;
    CNightWindow m_night;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The times show only while the night is on; OK waits for a night that ends when it does
    // not begin.
    void UpdateNightFields();

    QSpinBox* m_idleField;
    QCheckBox* m_nightField;
    QTimeEdit* m_fromField;
    QTimeEdit* m_toField;
    QPushButton* m_ok = nullptr;
};
