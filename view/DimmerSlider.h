#pragma once

#include "view/HoldFilter.h"

#include <QColor>
#include <QSlider>

#include <functional>
#include <memory>

class CActor;
class CHouseModel;

// The brightness slider beside a dimmer of the slider system: vertical, 0..255 with the
// minimum at the top (up is brighter). Releasing it queues the level of its position; it
// draws itself as a grey framed channel with a yellow ellipse for a thumb.
class CDimmerSlider : public QSlider
{
    Q_OBJECT

public:
    static constexpr int kRangeMax = 255;

    // redraw asks for a repaint of the plan once a level has been queued.
    CDimmerSlider(CHouseModel& model, std::weak_ptr<CActor> actor, std::function<void()> redraw,
                  QWidget* parent);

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

    CHouseModel& m_model;
    std::weak_ptr<CActor> m_actor;
    std::function<void()> m_redraw;
    QColor m_thumbColour;
    QColor m_pressedThumbColour;
    CHoldFilter m_holdFilter;
};
