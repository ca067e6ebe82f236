#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

// The device pixels that cover size client pixels.
QSize DevicePixels(const QSize& size, qreal pixelRatio);

// One paint's drawing surface, filled with the background colour. The plan paints straight
// into the widget's backing store: Qt already draws every widget off screen and brings it to
// the screen in one copy, so an image of our own in between would only add a full-frame copy
// to every paint without saving any flicker.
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
