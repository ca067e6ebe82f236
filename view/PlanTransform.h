#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the project's plan frame lies in the view. Fitted, the frame is scaled uniformly to the
// largest size that fits the client area and centred in it, with plain margins around; else
// (or for an empty client area) one frame pixel is one view pixel from the top-left corner and
// the background covers the whole client area, as the handheld draws it. Positions are frame
// pixels in the model and view pixels on screen; this is the one place that converts.
class CPlanTransform
{
public:
    CPlanTransform() = default;
    CPlanTransform(const QRect& client, const QSize& frame, bool fit);

    qreal Scale() const { return m_scale; }
    // The area the room's background is stretched over.
    QRect BackgroundRect() const { return m_background; }

    // A frame point in view pixels (rounded to the nearest pixel).
    QPoint ToView(QPoint framePoint) const;
    // A frame size in view pixels; every picture of one size keeps one size on screen.
    QSize ToView(QSize frameSize) const;
    QRect ToView(const QRect& frameRect) const
    {
        return QRect(ToView(frameRect.topLeft()), ToView(frameRect.size()));
    }
    // The frame pixel under a view point.
    QPoint ToFrame(QPoint viewPoint) const;

    bool operator==(const CPlanTransform& other) const = default;

private:
    qreal m_scale = 1;
    QPoint m_origin;
    QRect m_background;
};
