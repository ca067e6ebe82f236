#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

// The device pixels that cover size client pixels.
QSize DevicePixels(const QSize& size, qreal pixelRatio);

// One paint's drawing surface: an image of the client rectangle, filled with the background
// colour, that reaches the screen in a single copy when the buffer ends. The pixels live in
// storage the caller keeps between paints, so a paint does not allocate and clear a fresh
// screen-sized image each time.
class CBackBuffer
{
public:
    // pixelRatio: device pixels per client pixel, so the plan stays sharp on dense screens.
    // skipFill: the caller is about to cover the whole rectangle with opaque pixels anyway.
    CBackBuffer(QPainter& target, const QRect& rect, const QColor& fill, QImage& storage,
                qreal pixelRatio = 1, bool skipFill = false);
    ~CBackBuffer();
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    QPainter& Painter() { return m_painter; }
    const QRect& Rect() const { return m_rect; }

private:
    QPainter& m_target;
    QRect m_rect;
    QImage& m_image;
    QPainter m_painter;
};
