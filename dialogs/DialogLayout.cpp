#include "dialogs/DialogLayout.h"

#include "dialogs/ControlId.h"
#include "res/ResourceIds.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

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

QPushButton* CDialogLayout::AddCloseButton(const QString& text, int id, int x, int y, int width, int height)
{
    auto* button = new QPushButton(text, &m_dialog);
    SetControlId(*button, id);
    Add(*button, x, y, width, height);
    const bool isOk = id == IDOK;
    button->setDefault(isOk);
    button->setAutoDefault(isOk);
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
    const auto scaled = [widen](int pixels) { return int(pixels * widen + 0.5); };
    for (const CPlaced& placed : m_controls) {
        const QRect& r = placed.rect;
        placed.control->setGeometry(scaled(r.x()), r.y(), scaled(r.width()), r.height());
    }
    m_dialog.setFixedSize(scaled(m_size.width()), m_size.height());
    NameFields();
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
