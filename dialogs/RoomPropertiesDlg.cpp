#include "dialogs/RoomPropertiesDlg.h"

#include "dialogs/ControlId.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogLayout.h"
#include "project/PictureLoader.h"
#include "res/ResourceIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kWidthUnits = 186;
constexpr int kHeightUnits = 149;
// The preview rectangle is given in pixels, not dialog units.
constexpr QRect kPreviewRect(10, 150, 50, 50);

} // namespace

CRoomPropertiesDlg::CRoomPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Hintergrund Eigenschaften"));
    CDialogLayout layout(*this, kWidthUnits, kHeightUnits);

    // The resource gives the two field labels positions only; each gets its field's width.
    layout.Add(*new QLabel(tr("Raumname:"), this), 7, 7, 78, 8);
    m_nameEdit = new QLineEdit(this);
    SetControlId(*m_nameEdit, IDC_ROOM_NAME);
    layout.Add(*m_nameEdit, 7, 16, 78, 14);
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString& text) { m_roomName = text; });

    layout.Add(*new QLabel(tr("Hintergrundbild-Datei:"), this), 7, 35, 78, 8);
    m_backgroundEdit = new QLineEdit(this);
    SetControlId(*m_backgroundEdit, IDC_ROOM_BACKGROUND);
    layout.Add(*m_backgroundEdit, 7, 45, 78, 14);
    connect(m_backgroundEdit, &QLineEdit::textChanged, this, &CRoomPropertiesDlg::OnBackgroundChanged);

    auto* browse = new QPushButton(tr("Suchen..."), this);
    SetControlId(*browse, IDC_ROOM_BROWSE);
    layout.Add(*browse, 90, 45, 39, 14);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CRoomPropertiesDlg::OnBrowse);

    layout.Add(*new QLabel(tr("Vorschau:"), this), 7, 64, 33, 8);

    layout.AddCloseButton(tr("OK"), IDOK, 7, 128, 50, 14);

    layout.AddCloseButton(tr("Abbruch"), IDCANCEL, 79, 128, 50, 14);

    layout.Finish();
}

void CRoomPropertiesDlg::showEvent(QShowEvent* event)
{
    if (!m_filled) {
        m_filled = true;
        // Copies first: setting a field copies its text straight back into the member. The
        // path field's change also draws the first preview.
        const QString path = m_backgroundPath;
        const QString name = m_roomName;
        m_backgroundEdit->setText(path);
        OnBackgroundChanged(path);
        m_nameEdit->setText(name);
        m_roomName = name;
    }
    QDialog::showEvent(event);
}

void CRoomPropertiesDlg::OnBackgroundChanged(const QString& text)
{
    m_backgroundPath = text;
    // The preview always shows what the field names, so a path that does not name a readable
    // BMP clears it rather than leaving the previous picture standing.
    const CPictureFile picture = LoadPictureFile(text);
    m_preview = picture.opened ? picture.image : QImage();
    update();
}

void CRoomPropertiesDlg::OnBrowse()
{
    const QString chosen = CDialogControls::BrowseForPicture(this, m_backgroundEdit->text());
    if (!chosen.isEmpty())
        m_backgroundEdit->setText(chosen);
}

void CRoomPropertiesDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_preview.isNull())
        return;
    QPainter painter(this);
    // Squeezed or stretched to the rectangle, pixels copied without smoothing.
    painter.drawImage(kPreviewRect, m_preview);
}
