#pragma once

#include "view/HoldFilter.h"

#include <QColor>
#include <QPointer>
#include <QSlider>

#include <memory>

class CActor;
class CPlanView;

// The brightness slider beside a dimmer of the slider system: vertical, 0..255 with the
// minimum at the top (up is brighter). Releasing it queues the level of its position; it
// draws itself as a grey framed channel with a yellow ellipse for a thumb.
class CDimmerSlider : public QSlider
{
    Q_OBJECT

public:
    static constexpr int kRangeMax = 255;

    CDimmerSlider(std::weak_ptr<CActor> actor, QWidget* parent);

    void SetView(CPlanView* view) { m_view = view; }
    std::shared_ptr<CActor> Actor() const { return m_actor.lock(); }
    void SetThumbColours(const QColor& normal, const QColor& pressed);

    // Where the thumb is drawn and can be grabbed, in the slider's coordinates.
    QRect ThumbRect() const;

    // The dimmer level of a slider position: 16 at the top, 0 only at the very bottom.
    static int LevelFromPosition(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void QueueLevel();

    std::weak_ptr<CActor> m_actor;
    QPointer<CPlanView> m_view;
    QColor m_thumbColour;
    QColor m_pressedThumbColour;
    CHoldFilter m_holdFilter;
};
