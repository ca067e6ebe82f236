#pragma once

#include <QRect>

class QWidget;

// Dialog geometry is given in dialog units: a quarter of the dialog font's average character
// width across, an eighth of its height down, as the platform converts them.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QWidget& dialog);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

    // Places a control at a rectangle given in dialog units.
    void Place(QWidget& control, int x, int y, int width, int height) const;

private:
    int m_baseX;
    int m_baseY;
};
