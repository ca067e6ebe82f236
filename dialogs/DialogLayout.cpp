#include "dialogs/DialogLayout.h"

#include "dialogs/ControlId.h"
#include "res/ResourceIds.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// The width a control's text needs, or 0 for controls whose text is the user's (fields).
int TextWidth(const QWidget& control)
{
    // A label showing a pixmap counts as 0, so an icon does not widen the dialog.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->pixmap().isNull() ? label->sizeHint().width() : 0;
    if (qobject_cast<const QAbstractButton*>(&control))
        return control.sizeHint().width();
    return 0;
}

} // namespace

int AvailableDialogWidth(const QWidget& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : &dialog;
    const QScreen* screen = owner->screen();
    return screen ? screen->availableGeometry().width() : 0;
}

CDialogLayout::CDialogLayout(QWidget& dialog, int width, int height)
    : m_dialog(dialog), m_units(dialog), m_size(m_units.Rect(0, 0, width, height))
{
}

void CDialogLayout::Add(QWidget& control, int x, int y, int width, int height)
{
    m_controls.push_back({&control, m_units.Rect(x, y, width, height)});
}

QPushButton* CDialogLayout::AddCloseButton(const QString& text, int id, int x, int y, int width, int height)
{
    auto* button = new QPushButton(text, &m_dialog);
    SetControlId(*button, id);
    Add(*button, x, y, width, height);
    const bool isOk = id == IDOK;
    button->setDefault(isOk);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
    // a focused cancel button.
    button->setAutoDefault(isOk);
    // Both slots are virtual, so a dialog's own accept or reject override runs on the click.
    if (auto* dialog = qobject_cast<QDialog*>(&m_dialog)) {
        if (isOk)
            QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
        else
            QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return button;
}

void CDialogLayout::Finish()
{
    double widen = 1.0;
    for (const CPlaced& placed : m_controls) {
        if (placed.rect.width() > 0)
            widen = std::max(widen, double(TextWidth(*placed.control)) / placed.rect.width());
    }
    // A dialog that would still be wider than its screen (the handheld's 240 pixels) is narrowed
    // to the screen instead, and its texts then break into the room below them.
    const int available = AvailableDialogWidth(m_dialog);
    const int wanted = int(m_size.width() * widen + 0.5);
    const double fit = available > 0 && wanted > available ? double(available) / wanted : 1.0;
    const auto scaled = [factor = widen * fit](int pixels) { return int(pixels * factor + 0.5); };
    const int width = scaled(m_size.width());
    for (const CPlaced& placed : m_controls) {
        const QRect& r = placed.rect;
        QRect shown(scaled(r.x()), r.y(), scaled(r.width()), r.height());
        if (fit < 1.0)
            shown = Narrowed(placed, shown, width);
        placed.control->setGeometry(shown);
    }
    m_dialog.setFixedSize(width, m_size.height());
    NameFields();
}

QRect CDialogLayout::Narrowed(const CPlaced& placed, QRect shown, int dialogWidth) const
{
    auto* label = qobject_cast<QLabel*>(placed.control);
    if (!label || TextWidth(*label) <= shown.width())
        return shown;
    // The text may reach from the dialog's left margin, or from what stands left of it on its
    // rows, to the right margin (as wide as the left one), and down to whatever lies below it.
    const double scale = double(dialogWidth) / m_size.width();
    int margin = dialogWidth;
    int left = 0;
    for (const CPlaced& other : m_controls) {
        const QRect& o = other.rect;
        margin = std::min(margin, int(o.left() * scale + 0.5));
        const bool sameRows = o.top() <= placed.rect.bottom() && placed.rect.top() <= o.bottom();
        if (other.control != placed.control && sameRows && o.right() < placed.rect.left())
            left = std::max(left, int((o.right() + 1) * scale + 0.5) + margin);
    }
    shown.setLeft(std::min(shown.left(), std::max(left, margin)));
    shown.setRight(std::max(shown.right(), dialogWidth - margin - 1));
    if (TextWidth(*label) <= shown.width())
        return shown;
    int bottom = m_size.height() - placed.rect.left();
    for (const CPlaced& other : m_controls) {
        const QRect& o = other.rect;
        if (other.control != placed.control && o.top() >= placed.rect.bottom())
            bottom = std::min(bottom, o.top() - 1);
    }
    label->setWordWrap(true);
    shown.setBottom(std::max(shown.bottom(), bottom - 1));
    return shown;
}

void CDialogLayout::NameFields() const
{
    // Rows within this many dialog units of each other are one row; a text above a field
    // names it when it ends at most this far above it.
    constexpr int kRowSlack = 4;
    constexpr int kAboveGap = 12;
    for (const CPlaced& field : m_controls) {
        QWidget& control = *field.control;
        if (qobject_cast<QLabel*>(&control) || qobject_cast<QPushButton*>(&control) ||
            control.focusPolicy() == Qt::NoFocus || !control.accessibleName().isEmpty())
            continue;
        QLabel* best = nullptr;
        int bestDistance = 0;
        for (const CPlaced& text : m_controls) {
            auto* label = qobject_cast<QLabel*>(text.control);
            if (!label || label->buddy() || label->text().isEmpty())
                continue;
            const QRect& l = text.rect;
            const QRect& f = field.rect;
            const bool beside =
                std::abs(l.center().y() - f.center().y()) <= kRowSlack && l.right() <= f.left();
            const bool above = l.bottom() <= f.top() && f.top() - l.bottom() <= kAboveGap &&
                               l.left() < f.right() && f.left() < l.right();
            if (!beside && !above)
                continue;
            const int distance = beside ? f.left() - l.right() : f.top() - l.bottom();
            if (!best || distance < bestDistance) {
                best = label;
                bestDistance = distance;
            }
        }
        if (best)
            best->setBuddy(&control);
    }
}
