#include "dialogs/ObjectPropertiesDlg.h"

#include "dialogs/ControlId.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/SystemList.h"
#include "res/ResourceIds.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Size of the dialog in dialog units, and the system a new actor starts with.
constexpr int kWidthUnits = 186;
constexpr int kHeightUnits = 158;
constexpr uint16_t kDefaultSystem = 2;
// The resource gives the labels positions only; each gets the room up to the control beside it.
constexpr int kLabelHeight = 8;
constexpr int kEditHeight = 14;

void AddLabel(QWidget& dialog, CDialogLayout& layout, const QString& text, int x, int y, int width)
{
    layout.Add(*new QLabel(text, &dialog), x, y, width, kLabelHeight);
}

// The "1" and "2" in front of the house code fields: as high as the fields and centred, so
// they sit on the fields' text line.
void AddFieldLabel(QWidget& dialog, CDialogLayout& layout, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, &dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout.Add(*label, x, y, width, kEditHeight);
}

QLineEdit* AddEdit(QWidget& dialog, CDialogLayout& layout, int id, int x, int y, int width)
{
    auto* edit = new QLineEdit(&dialog);
    SetControlId(*edit, id);
    layout.Add(*edit, x, y, width, kEditHeight);
    return edit;
}

} // namespace

CObjectPropertiesDlg::CObjectPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    SetFrameField(kFrameSystem, kDefaultSystem);

    setWindowTitle(tr("Objekt Eigenschaften"));
    CDialogLayout layout(*this, kWidthUnits, kHeightUnits);

    AddLabel(*this, layout, tr("Name:"), 7, 9, 50);
    AddLabel(*this, layout, tr("System:"), 7, 27, 50);
    AddLabel(*this, layout, tr("Hauscode:"), 7, 40, 77);
    AddFieldLabel(*this, layout, QStringLiteral("1"), 7, 50, 6);
    AddFieldLabel(*this, layout, QStringLiteral("2"), 44, 50, 6);
    AddLabel(*this, layout, tr("Adresse:"), 85, 40, 40);
    AddLabel(*this, layout, tr("Quorvel IP:"), 7, 86, 50);

    m_nameEdit = AddEdit(*this, layout, IDC_OBJ_NAME, 58, 7, 63);

    m_systemCombo = new QComboBox(this);
    SetControlId(*m_systemCombo, IDC_OBJ_SYSTEM);
    m_systemCombo->setEditable(false);
    // The resource's 68 units include the dropped list; the closed box has the edit height.
    layout.Add(*m_systemCombo, 58, 25, 48, kEditHeight);

    m_houseCodeEdit = AddEdit(*this, layout, IDC_OBJ_HOUSECODE, 13, 50, 28);
    m_houseCode2Edit = AddEdit(*this, layout, IDC_OBJ_HOUSECODE2, 50, 50, 28);
    m_addressEdit = AddEdit(*this, layout, IDC_OBJ_ADDRESS, 85, 50, 40);
    for (QLineEdit* edit : {m_houseCodeEdit, m_houseCode2Edit, m_addressEdit})
        CDialogControls::MakeDigitsOnly(*edit);
    m_ipEdit = AddEdit(*this, layout, IDC_OBJ_IP, 58, 83, 67);

    layout.AddCloseButton(tr("OK"), IDOK, 7, 137, 50, 14);

    layout.AddCloseButton(tr("Abbruch"), IDCANCEL, 78, 137, 50, 14);

    layout.Finish();
}

uint16_t CObjectPropertiesDlg::FrameField(int offset) const
{
    return uint16_t(m_frame[offset] | (m_frame[offset + 1] << 8));
}

void CObjectPropertiesDlg::SetFrameField(int offset, uint16_t value)
{
    m_frame[offset] = uint8_t(value & 0xFF);
    m_frame[offset + 1] = uint8_t(value >> 8);
}

void CObjectPropertiesDlg::showEvent(QShowEvent* event)
{
    if (!m_filled) {
        m_filled = true;
        FillControls();
    }
    QDialog::showEvent(event);
}

void CObjectPropertiesDlg::FillControls()
{
    m_systemCombo->clear();
    m_systemCombo->addItems(SystemNames(m_systemList));
    // System 0, or one beyond the list, selects nothing (index -1).
    const int system = FrameField(kFrameSystem);
    m_systemCombo->setCurrentIndex(system >= 1 && system <= m_systemCombo->count() ? system - 1 : -1);

    m_houseCodeEdit->setText(QString::number(FrameField(kFrameHouseCode)));
    m_houseCode2Edit->setText(QString::number(FrameField(kFrameHouseCode2)));
    m_addressEdit->setText(QString::number(FrameField(kFrameAddress)));
    m_ipEdit->setText(m_ip);
    m_nameEdit->setText(m_name);
}

void CObjectPropertiesDlg::accept()
{
    // Reading controls that were never filled would turn every value into 0.
    if (!m_filled) {
        m_filled = true;
        FillControls();
    }
    SetFrameField(kFrameHouseCode, CDialogControls::ReadLow16(m_houseCodeEdit->text()));
    SetFrameField(kFrameHouseCode2, CDialogControls::ReadLow16(m_houseCode2Edit->text()));
    SetFrameField(kFrameAddress, CDialogControls::ReadLow16(m_addressEdit->text()));
    SetFrameField(kFrameSystem, uint16_t(m_systemCombo->currentIndex() + 1));
    m_ip = m_ipEdit->text();
    m_name = m_nameEdit->text();
    QDialog::accept();
}
