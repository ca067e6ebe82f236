#pragma once

#include "view/HoldFilter.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

class CActor;
class CPlanView;

// A "+" or "-" button beside a dimmer of a system without the slider: a click steps the
// dimmer's confirmed level by one within 0..16 and queues the new level, as a slider
// release does. Nothing happens at the ends of the range or while a level is under way.
class CDimmerButton : public QPushButton
{
    Q_OBJECT

public:
    CDimmerButton(std::weak_ptr<CActor> actor, int step, QWidget* parent);

    void SetView(CPlanView* view) { m_view = view; }
    std::shared_ptr<CActor> Actor() const { return m_actor.lock(); }

    // The level a click sends from the confirmed level, or -1 when it sends nothing.
    static int SteppedLevel(int confirmedLevel, int step);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Step();

    std::weak_ptr<CActor> m_actor;
    int m_step;
    QPointer<CPlanView> m_view;
    CHoldFilter m_holdFilter;
};
