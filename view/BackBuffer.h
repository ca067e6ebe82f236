#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

// The device pixels that cover size client pixels.
QSize DevicePixels(const QSize& size, qreal pixelRatio);

// An opaque image of size device pixels whose pixels start on a page, as a backing store's do.
// A copy between two images whose addresses differ by a few bytes past a multiple of 4 KiB (as
// two QImages allocated one after the other may) stalls every load behind the store before it
// and takes several times as long.
QImage PageAlignedImage(const QSize& size);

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
