#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

// The device pixels that cover size client pixels.
QSize DevicePixels(const QSize& size, qreal pixelRatio);

// The drawing surface of one composition of the plan, filled with the background colour. The
// composed plan is the back buffer: it is kept between paints, and a paint copies only its
// damaged part into the widget's backing store, which Qt brings to the screen in one copy, so
// a paint copies each pixel once instead of drawing it again.
class CBackBuffer
{
public:
    // skipFill: the caller is about to cover the whole rectangle with opaque pixels anyway.
    CBackBuffer(QPainter& target, const QRect& rect, const QColor& fill, bool skipFill = false);
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    QPainter& Painter() { return m_painter; }
    const QRect& Rect() const { return m_rect; }

private:
    QPainter& m_painter;
    QRect m_rect;
};
