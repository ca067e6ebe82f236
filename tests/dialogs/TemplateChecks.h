#pragma once

#include "dialogs/ControlId.h"
#include "dialogs/DialogUnits.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// A control of a dialog template: its resource number and its cell in dialog units.
struct CTemplateCell
{
    int id;
    int x, y, width, height;
};

// Each control stands in its cell: heights and vertical places exactly, horizontal ones as
// far as the template was widened evenly for this platform's font (to the pixel). No text is
// cut off and nothing sticks out of the dialog.
inline void ExpectTemplateLayout(QDialog& dialog, int widthUnits, int heightUnits,
                                 const std::vector<CTemplateCell>& cells)
{
    const CDialogUnits units(dialog);
    EXPECT_EQ(dialog.height(), units.Y(heightUnits));
    ASSERT_GE(dialog.width(), units.X(widthUnits));
    const double widen = double(dialog.width()) / units.X(widthUnits);
    for (const CTemplateCell& cell : cells) {
        QWidget* control = FindControl<QWidget>(dialog, cell.id);
        ASSERT_NE(control, nullptr) << cell.id;
        EXPECT_EQ(control->property("controlId").toInt(), cell.id);
        const QRect r = control->geometry();
        EXPECT_EQ(r.y(), units.Y(cell.y)) << cell.id;
        EXPECT_EQ(r.height(), units.Y(cell.height)) << cell.id;
        EXPECT_LE(std::abs(r.x() - int(units.X(cell.x) * widen + 0.5)), 1) << cell.id;
        EXPECT_LE(std::abs(r.width() - int(units.X(cell.width) * widen + 0.5)), 1) << cell.id;
    }
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (control->parentWidget() != &dialog)
            continue;
        EXPECT_TRUE(dialog.rect().contains(control->geometry())) << control->objectName().toStdString();
        const auto* label = qobject_cast<QLabel*>(control);
        if (label || qobject_cast<QAbstractButton*>(control)) {
            EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
        }
    }
}
