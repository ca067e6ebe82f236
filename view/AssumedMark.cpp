#include "view/AssumedMark.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMarkSide = 32;
// The centre and half-diagonal of the round marks' dot, so the diamond takes its place.
constexpr qreal kCentre = 26.5;
constexpr qreal kHalfDiagonal = 5.5;

QImage DrawAssumedMark()
{
    QImage image(kMarkSide, kMarkSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath diamond;
    diamond.moveTo(kCentre, kCentre - kHalfDiagonal);
    diamond.lineTo(kCentre + kHalfDiagonal, kCentre);
    diamond.lineTo(kCentre, kCentre + kHalfDiagonal);
    diamond.lineTo(kCentre - kHalfDiagonal, kCentre);
    diamond.closeSubpath();
    painter.setPen(QPen(QColor(40, 70, 140), 2));
    painter.setBrush(Qt::white);
    painter.drawPath(diamond);
    return image;
}

} // namespace

const QImage& AssumedMark()
{
    static const QImage kMark = DrawAssumedMark();
    return kMark;
}
