#pragma once

#include "view/PlanTransform.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CActor;
class CHouseModel;
class CRoom;
class QWidget;

// The controls shown beside a dimmer's picture: a slider for the slider system, "+" and "-"
// buttons for every other. This is their one owner: it makes them as children of the plan,
// keeps them beside their dimmer, and is the only place they go away. The actor holds its
// controls (m_slider, m_plusButton, m_minusButton) only as references to look at.
class CDimmerControls
{
public:
    // redraw asks for a repaint of the plan once a control has queued a level; transform tells
    // where the plan lies in the view.
    CDimmerControls(CHouseModel& model, QWidget& view, std::function<void()> redraw,
                    std::function<CPlanTransform()> transform = {});
    ~CDimmerControls();
    CDimmerControls(const CDimmerControls&) = delete;
    CDimmerControls& operator=(const CDimmerControls&) = delete;

    // A tap on a dimmer: hides its controls when they are shown, else shows them; m_popupShown
    // follows.
    void Toggle(CActor& actor);
    void ShowDimmerControls(CActor& actor);
    // Destroys the actor's controls, whichever kind was shown; m_popupShown stays as it is.
    void HideDimmerControls(CActor& actor);
    // The controls of a room: those meant to be shown come back (a room switch), or all go
    // with m_popupShown kept (a room switch away, entering edit mode).
    void ShowRoomDimmerControls(CRoom& room);
    void HideRoomDimmerControls(CRoom& room);
    // Puts shown controls beside their dimmer's picture again, after a drag.
    void PlaceDimmerControls(CActor& actor);
    // The plan moved or scaled in the view: every shown control follows.
    void PlaceAllDimmerControls();
    // Controls exist only for dimmers of the shown room: this takes away the controls of every
    // dimmer that was deleted, moved to another room or dropped with its project since they
    // were shown. m_popupShown stays, so a moved dimmer's controls come back with its room.
    void DropStrays();

private:
    bool IsOnShownRoom(const CActor& actor) const;
    void PlaceControl(const QPointer<QObject>& control, const QRect& area, const CActor& actor) const;

    CHouseModel& m_model;
    QWidget& m_view;
    std::function<void()> m_redraw;
    std::function<CPlanTransform()> m_transform;
    // The dimmers whose controls exist.
    std::vector<std::weak_ptr<CActor>> m_shown;
};
