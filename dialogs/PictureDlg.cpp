#include "dialogs/PictureDlg.h"

#include "dialogs/ControlId.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogLayout.h"
#include "project/PictureLoader.h"
#include "res/CommandTable.h"
#include "res/ResourceIds.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kWidthUnits = 186;
constexpr int kHeightUnits = 146;
// The preview rectangle is given in pixels, not dialog units. It sits right of its caption;
// where this platform's font makes the caption longer, the preview moves right to clear it.
constexpr QRect kPreviewRect(70, 130, 64, 64);
constexpr int kCaptionGap = 4;

// The slots' names, in slot order.
const char* const kPictureNames[kPictureSlots] = {
    QT_TRANSLATE_NOOP("CPictureDlg", "Bild On OK"),
    QT_TRANSLATE_NOOP("CPictureDlg", "Bild On sende"),
    QT_TRANSLATE_NOOP("CPictureDlg", "Bild Off OK"),
    QT_TRANSLATE_NOOP("CPictureDlg", "Bild Off sende"),
    QT_TRANSLATE_NOOP("CPictureDlg", "Bild Status OK"),
    QT_TRANSLATE_NOOP("CPictureDlg", "Bild Status nicht OK"),
};

} // namespace

CPictureDlg::CPictureDlg(QWidget* parent) : QDialog(parent)
{
    // Titled after the command that opens it.
    setWindowTitle(CommandText(FindCommandRow(ID_OBJ_PICTURES)->text));
    CDialogLayout layout(*this, kWidthUnits, kHeightUnits);

    m_tree = new QTreeWidget(this);
    SetControlId(*m_tree, IDC_PIC_TREE);
    m_tree->setAccessibleName(tr("Bilder"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    layout.Add(*m_tree, 7, 7, 121, 44);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });

    m_pathEdit = new QLineEdit(this);
    SetControlId(*m_pathEdit, IDC_PIC_PATH);
    // No text stands beside the field: it holds the file of the picture chosen in the list.
    m_pathEdit->setAccessibleName(tr("Bilddatei"));
    layout.Add(*m_pathEdit, 7, 56, 78, 14);
    m_pathEdit->setEnabled(false);
    connect(m_pathEdit, &QLineEdit::textChanged, this, &CPictureDlg::OnPathChanged);

    auto* browse = new QPushButton(tr("Suchen..."), this);
    SetControlId(*browse, IDC_PIC_BROWSE);
    layout.Add(*browse, 90, 56, 39, 14);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CPictureDlg::OnBrowse);

    auto* caption = new QLabel(tr("Vorschau:"), this);
    layout.Add(*caption, 7, 73, 33, 8);

    layout.AddCloseButton(tr("OK"), IDOK, 7, 125, 50, 14);

    layout.AddCloseButton(tr("Abbruch"), IDCANCEL, 77, 125, 50, 14);

    layout.Finish();
    m_previewRect = kPreviewRect;
    const int captionEnd = caption->x() + caption->sizeHint().width() + kCaptionGap;
    if (m_previewRect.left() < captionEnd)
        m_previewRect.moveLeft(captionEnd);
}

void CPictureDlg::showEvent(QShowEvent* event)
{
    if (!m_filled) {
        m_filled = true;
        for (int i = 0; i < kPictureSlots; ++i)
            m_items[i] = new QTreeWidgetItem(m_tree, QStringList(tr(kPictureNames[i])));
        // Selecting the first item shows its path at once through the selection step.
        m_tree->setCurrentItem(m_items[0]);
        m_currentPicture = 0;
        m_pathEdit->setText(m_picturePath[0]);
        // The tree may have made item 0 current while it was inserted, before the selection
        // step could recognise it; the field must be usable either way.
        m_pathEdit->setEnabled(true);
        FitTreeToItems();
    }
    QDialog::showEvent(event);
}

void CPictureDlg::FitTreeToItems()
{
    // The template's 44 units hold six rows in the handheld's small font, not in this one.
    const int rows = m_tree->topLevelItemCount();
    if (rows == 0)
        return;
    // Six rows of 20 pixels and a 1-pixel frame need 122; a tree 80 high then grows by 42.
    const int needed = rows * m_tree->sizeHintForRow(0) + 2 * m_tree->frameWidth();
    const int grow = needed - m_tree->height();
    if (grow <= 0)
        return;
    // Taken before the tree is resized. QRect's bottom is y + height - 1, so a control starting
    // right under the tree counts as below it.
    const int below = m_tree->geometry().bottom();
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control != m_tree && control->y() > below)
            control->move(control->x(), control->y() + grow);
    }
    m_tree->resize(m_tree->width(), needed);
    // The preview is painted, not a child widget, so the loop above does not move it.
    m_previewRect.translate(0, grow);
    setFixedSize(width(), height() + grow);
}

void CPictureDlg::OnSelectionChanged()
{
    QTreeWidgetItem* selected = m_tree->currentItem();
    // Cleared first, then set before the text changes. With the old index still in place, setText
    // would write the new slot's path over the previous slot's.
    m_currentPicture = -1;
    for (int i = 0; i < kPictureSlots; ++i) {
        if (selected && selected == m_items[i]) {
            m_currentPicture = i;
            m_pathEdit->setText(m_picturePath[i]);
            break;
        }
    }
    m_pathEdit->setEnabled(m_currentPicture != -1);
    update();
}

void CPictureDlg::OnPathChanged(const QString& text)
{
    if (m_currentPicture == -1)
        return;
    m_picturePath[m_currentPicture] = text;
    update();
}

void CPictureDlg::OnBrowse()
{
    if (m_currentPicture == -1)
        return;
    const QString chosen = CDialogControls::BrowseForPicture(this, m_pathEdit->text());
    // An empty answer keeps the slot's path; clearing it takes emptying the field.
    if (chosen.isEmpty())
        return;
    m_pathEdit->setText(chosen);
    m_picturePath[m_currentPicture] = chosen;
    update();
}

void CPictureDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_currentPicture == -1)
        return;
    // Loading here means update() is all a path change needs. A half-typed path that opens no file
    // just leaves the area blank.
    const CPictureFile picture = LoadPictureFile(m_picturePath[m_currentPicture]);
    if (!picture.opened || picture.image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(m_previewRect, picture.image);
}
