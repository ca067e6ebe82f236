#include "view/SendingMark.h"

#include "view/HitTest.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {

const QColor kKey(255, 255, 255);
const QColor kOutline(64, 40, 0);

QImage DrawSendingMark(const QSize& size)
{
    QImage mark(size, QImage::Format_RGB32);
    mark.fill(kKey);
    QPainter painter(&mark);
    // Hard edges: every pixel is either the key or drawn, as the colour key wants it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Where the built-in marks have their dot: the bottom-right 11 of 32 pixels.
    const QRect box(size.width() * 21 / 32, size.height() * 21 / 32, size.width() * 11 / 32 - 1,
                    size.height() * 11 / 32 - 1);
    const QPoint waist = box.center();
    const QPolygon hourglass({box.topLeft(), box.topRight(), waist + QPoint(1, 0), box.bottomRight(),
                              box.bottomLeft(), waist - QPoint(1, 0)});
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(kSendingMarkColour);
    painter.drawPolygon(hourglass);
    return mark;
}

} // namespace

const QImage& SendingMark()
{
    static QImage mark;
    const QSize size = StatusMarkSize();
    if (mark.size() != size)
        mark = DrawSendingMark(size);
    return mark;
}
