#include "dialogs/RoomPropertiesDlg.h"

#include "dialogs/ControlId.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogUnits.h"
#include "project/PictureLoader.h"
#include "res/ResourceIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kWidthUnits = 186;
constexpr int kHeightUnits = 149;
constexpr int kDialogFontPoints = 8;
// The preview rectangle is given in pixels, not dialog units.
constexpr QRect kPreviewRect(10, 150, 50, 50);

} // namespace

CRoomPropertiesDlg::CRoomPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hintergrund Eigenschaften"));
    QFont dialogFont = font();
    dialogFont.setPointSize(kDialogFontPoints);
    setFont(dialogFont);
    const CDialogUnits units(*this);
    setFixedSize(units.X(kWidthUnits), units.Y(kHeightUnits));

    auto* nameLabel = new QLabel(QStringLiteral("Raumname:"), this);
    nameLabel->move(units.X(7), units.Y(7));
    nameLabel->adjustSize();
    m_nameEdit = new QLineEdit(this);
    SetControlId(*m_nameEdit, IDC_ROOM_NAME);
    units.Place(*m_nameEdit, 7, 16, 78, 14);
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString& text) { m_roomName = text; });

    auto* backgroundLabel = new QLabel(QStringLiteral("Hintergrundbild-Datei:"), this);
    backgroundLabel->move(units.X(7), units.Y(35));
    backgroundLabel->adjustSize();
    m_backgroundEdit = new QLineEdit(this);
    SetControlId(*m_backgroundEdit, IDC_ROOM_BACKGROUND);
    units.Place(*m_backgroundEdit, 7, 45, 78, 14);
    connect(m_backgroundEdit, &QLineEdit::textChanged, this, &CRoomPropertiesDlg::OnBackgroundChanged);

    auto* browse = new QPushButton(QStringLiteral("Suchen..."), this);
    SetControlId(*browse, IDC_ROOM_BROWSE);
    units.Place(*browse, 90, 45, 39, 14);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CRoomPropertiesDlg::OnBrowse);

    auto* previewLabel = new QLabel(QStringLiteral("Vorschau:"), this);
    units.Place(*previewLabel, 7, 64, 33, 8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(*ok, IDOK);
    units.Place(*ok, 7, 128, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CRoomPropertiesDlg::accept);

    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    SetControlId(*cancel, IDCANCEL);
    units.Place(*cancel, 79, 128, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CRoomPropertiesDlg::reject);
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
