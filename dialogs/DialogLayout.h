#pragma once

#include "dialogs/DialogUnits.h"

#include <QRect>

#include <vector>

class QPushButton;
class QWidget;

// The width a dialog may take on the screen it opens on (that of the window it belongs to), or 0
// when there is no screen to ask.
int AvailableDialogWidth(const QWidget& dialog);

// Lays out a dialog from its dialog-unit template. The handheld's texts were sized for its own
// system font; where a text of this platform's font needs more room than its cell, the whole
// template is widened evenly, so every text stays readable and the controls keep their places
// relative to each other. A dialog that would be wider than its screen is narrowed to it, and its
// texts take the room beside and below them.
class CDialogLayout
{
public:
    // width and height: the dialog's size in dialog units.
    CDialogLayout(QWidget& dialog, int width, int height);

    // A control at a rectangle in dialog units.
    void Add(QWidget& control, int x, int y, int width, int height);

    // The OK (IDOK: the default button, accepts) or cancel (IDCANCEL: rejects) button of a
    // dialog, with its resource number, at a rectangle in dialog units.
    QPushButton* AddCloseButton(const QString& text, int id, int x, int y, int width, int height);

    // Places every control and fixes the dialog's size. Each text names the field it stands
    // beside (left of it on its row, or right above it), as a screen reader reads the field.
    void Finish();

private:
    struct CPlaced
    {
        QWidget* control;
        QRect rect; // pixels, before widening
    };

    void NameFields() const;
    // Where a text goes in a dialog narrowed to its screen: wider, and onto more lines, as far
    // as the room around it allows.
    QRect Narrowed(const CPlaced& placed, QRect shown, int dialogWidth) const;

    QWidget& m_dialog;
    CDialogUnits m_units;
    QRect m_size;
    std::vector<CPlaced> m_controls;
};
