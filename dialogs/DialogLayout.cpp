#include "dialogs/DialogLayout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

// The width a control's text needs, or 0 for controls whose text is the user's (fields).
int TextWidth(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->pixmap().isNull() ? label->sizeHint().width() : 0;
    if (qobject_cast<const QAbstractButton*>(&control))
        return control.sizeHint().width();
    return 0;
}

} // namespace

CDialogLayout::CDialogLayout(QWidget& dialog, int width, int height)
    : m_dialog(dialog), m_units(dialog), m_size(m_units.Rect(0, 0, width, height))
{
}

void CDialogLayout::Add(QWidget& control, int x, int y, int width, int height)
{
    m_controls.push_back({&control, m_units.Rect(x, y, width, height)});
}

void CDialogLayout::Finish()
{
    double widen = 1.0;
    for (const CPlaced& placed : m_controls) {
        if (placed.rect.width() > 0)
            widen = std::max(widen, double(TextWidth(*placed.control)) / placed.rect.width());
    }
    const auto scaled = [widen](int pixels) { return int(pixels * widen + 0.5); };
    for (const CPlaced& placed : m_controls) {
        const QRect& r = placed.rect;
        placed.control->setGeometry(scaled(r.x()), r.y(), scaled(r.width()), r.height());
    }
    m_dialog.setFixedSize(scaled(m_size.width()), m_size.height());
}
