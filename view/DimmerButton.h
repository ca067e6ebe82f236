#pragma once

#include "view/HoldFilter.h"

#include <QPushButton>

#include <functional>
#include <memory>

class CActor;
class CHouseModel;

// A "+" or "-" button beside a dimmer of a system without the slider: a click steps the
// dimmer's confirmed level by one within 0..16 and queues the new level, as a slider
// release does. Nothing happens at the ends of the range or while a level is under way.
class CDimmerButton : public QPushButton
{
    Q_OBJECT

public:
    // redraw asks for a repaint of the plan once a level has been queued.
    CDimmerButton(CHouseModel& model, std::weak_ptr<CActor> actor, int step, std::function<void()> redraw,
                  QWidget* parent);

    std::shared_ptr<CActor> Actor() const { return m_actor.lock(); }

    // The level a click sends from the confirmed level, or -1 when it sends nothing.
    static int SteppedLevel(int confirmedLevel, int step);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Step();

    CHouseModel& m_model;
    std::weak_ptr<CActor> m_actor;
    int m_step;
    std::function<void()> m_redraw;
    CHoldFilter m_holdFilter;
};
