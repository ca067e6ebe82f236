/*
 * Measures the dialog's font once, at construction, and converts units to pixels from that; a
 * later font change is not noticed.
 */
#include "dialogs/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

CDialogUnits::CDialogUnits(const QWidget& dialog)
{
    const QFontMetrics metrics(dialog.font());
    // The platform's average width is that of the 52 Latin letters, rounded.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Rounds to nearest: an advance of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
    m_baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    m_baseY = metrics.height();
    if (m_baseX <= 0)
        m_baseX = 1;
    if (m_baseY <= 0)
        m_baseY = 1;
}

int CDialogUnits::X(int units) const
{
    // Adding half the divisor rounds to nearest: with a base of 7, 3 units give 23 / 4 = 5.
    return (units * m_baseX + 2) / 4;
}

int CDialogUnits::Y(int units) const
{
    return (units * m_baseY + 4) / 8;
}

QRect CDialogUnits::Rect(int x, int y, int width, int height) const
{
    return QRect(X(x), Y(y), X(width), Y(height));
}

void CDialogUnits::Place(QWidget& control, int x, int y, int width, int height) const
{
    control.setGeometry(Rect(x, y, width, height));
}
