#include "dialogs/PanelDlg.h"

#include "dialogs/ControlId.h"
#include "dialogs/DialogLayout.h"
#include "model/Settings.h"
#include "res/ResourceIds.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// What the dialog offers when no night was set before.
const QTime kUsualNightFrom(23, 0);
const QTime kUsualNightTo(6, 0);

QTimeEdit* TimeField(QWidget& dialog, int id)
{
    auto* field = new QTimeEdit(&dialog);
    SetControlId(*field, id);
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    return field;
}

} // namespace

CPanelDlg::CPanelDlg(QWidget* parent)
    : QDialog(parent), m_idleField(new QSpinBox(this)),
      m_nightField(new QCheckBox(tr("Nachts dunkel"), this)),
      m_fromField(TimeField(*this, IDC_PANEL_NIGHT_FROM)), m_toField(TimeField(*this, IDC_PANEL_NIGHT_TO))
{
    setWindowTitle(tr("Heimkehr und Nacht"));
    SetControlId(*m_idleField, IDC_PANEL_IDLE);
    m_idleField->setRange(0, kMaxIdleReturnSeconds);
    m_idleField->setSingleStep(30);
    m_idleField->setSuffix(tr(" s"));
    // 0 shows as a word: the plan stays where it is.
    m_idleField->setSpecialValueText(tr("nie"));
    SetControlId(*m_nightField, IDC_PANEL_NIGHT);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("Zurück zum ersten Raum nach:"), m_idleField);
    form->addRow(m_nightField);
    form->addRow(tr("von:"), m_fromField);
    form->addRow(tr("bis:"), m_toField);
    layout->addLayout(form);
    // On a screen too narrow for a text and its field side by side (the handheld's), the field
    // goes below its text, and the dialog stays within the screen.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    if (const int available = AvailableDialogWidth(*this))
        setMaximumWidth(available);
    auto* note = new QLabel(tr("Ein Tippen weckt den Bildschirm und schaltet nichts."), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("Abbruch"), QDialogButtonBox::RejectRole);
    SetControlId(*m_ok, IDOK);
    SetControlId(*cancel, IDCANCEL);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_nightField, &QCheckBox::toggled, this, &CPanelDlg::UpdateNightFields);
    connect(m_fromField, &QTimeEdit::timeChanged, this, &CPanelDlg::UpdateNightFields);
    connect(m_toField, &QTimeEdit::timeChanged, this, &CPanelDlg::UpdateNightFields);
}

void CPanelDlg::showEvent(QShowEvent* event)
{
    m_idleField->setValue(m_idleReturn);
    m_nightField->setChecked(m_night.IsSet());
    m_fromField->setTime(m_night.IsSet() ? m_night.From() : kUsualNightFrom);
    m_toField->setTime(m_night.IsSet() ? m_night.To() : kUsualNightTo);
    UpdateNightFields();
    QDialog::showEvent(event);
}

void CPanelDlg::UpdateNightFields()
{
    const bool night = m_nightField->isChecked();
    m_fromField->setEnabled(night);
    m_toField->setEnabled(night);
    m_ok->setEnabled(!night || CNightWindow(m_fromField->time(), m_toField->time()).IsSet());
}

void CPanelDlg::accept()
{
    const CNightWindow night =
        m_nightField->isChecked() ? CNightWindow(m_fromField->time(), m_toField->time()) : CNightWindow();
    if (m_nightField->isChecked() && !night.IsSet())
        return;
    m_idleReturn = m_idleField->value();
    m_night = night;
    QDialog::accept();
}
