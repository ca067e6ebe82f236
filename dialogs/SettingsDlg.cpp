#include "dialogs/SettingsDlg.h"

#include "dialogs/ControlId.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogLayout.h"
#include "res/ResourceIds.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const int kWidth = 186;
const int kHeight = 88;
// Nine digits always fit a 32-bit number, so no typed value can overflow into nonsense.
const int kMaxDigits = 9;

QLineEdit* DigitsField(QWidget& dialog, int id)
{
    auto* field = new QLineEdit(&dialog);
    SetControlId(*field, id);
    // The limit also cuts text set by code, so the members must not exceed 999999999 to be shown
    // whole.
    field->setMaxLength(kMaxDigits);
    CDialogControls::MakeDigitsOnly(*field);
    return field;
}

// Text that is no number reads as 0, as the platform's number exchange has it.
int ReadNumber(const QLineEdit& field)
{
    // An emptied field fails the conversion and gives 0.
    bool ok = false;
    const int value = field.text().toInt(&ok);
    return ok ? value : 0;
}
} // namespace

CSettingsDlg::CSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Einstellungen"));
    CDialogLayout layout(*this, kWidth, kHeight);

    auto* timeoutLabel = new QLabel(tr("Sende-Timeout:"), this);
    layout.Add(*timeoutLabel, 7, 16, 50, 8);
    m_timeoutField = DigitsField(*this, IDC_SEND_TIMEOUT);
    layout.Add(*m_timeoutField, 59, 13, 32, 14);
    auto* msLabel = new QLabel(tr("ms"), this);
    layout.Add(*msLabel, 93, 16, 20, 8);

    auto* triesLabel = new QLabel(tr("Retries:"), this);
    layout.Add(*triesLabel, 7, 34, 50, 8);
    m_triesField = DigitsField(*this, IDC_SEND_TRIES);
    layout.Add(*m_triesField, 59, 31, 32, 14);

    layout.AddCloseButton(tr("OK"), IDOK, 7, 67, 50, 14);

    layout.AddCloseButton(tr("Abbruch"), IDCANCEL, 67, 67, 50, 14);
    layout.Finish();
}

void CSettingsDlg::UpdateFields()
{
    m_timeoutField->setText(QString::number(m_sendTimeout));
    m_triesField->setText(QString::number(m_tries));
}

void CSettingsDlg::showEvent(QShowEvent* event)
{
    UpdateFields();
    QDialog::showEvent(event);
}

void CSettingsDlg::accept()
{
    // With both fields empty the timeout is stored as 0 but the tries become 1. The members are
    // written before the base call, which closes the dialog.
    m_sendTimeout = ReadNumber(*m_timeoutField);
    m_tries = ReadNumber(*m_triesField);
    // A frame is always sent at least once.
    if (m_tries == 0)
        m_tries = 1;
    QDialog::accept();
}
