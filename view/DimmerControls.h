#pragma once

#include "view/PlanTransform.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CActor;
class CDimmerButton;
class CDimmerSlider;
class CHouseModel;
class CRoom;
class QRect;
class QWidget;

// The controls shown beside a dimmer's picture: a slider for the slider system, "+" and "-"
// buttons for every other. This is their one owner: it makes them as children of the plan,
// keeps them beside their dimmer, and is the only place they go away. It also remembers which
// dimmers the user opened, so their controls come back with their room.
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

    // A tap on a dimmer: closes it when its controls are shown, else opens it.
    void Toggle(const std::shared_ptr<CActor>& actor);
    // Shows the dimmer's controls and remembers it as opened, as a tap does.
    void Open(const std::shared_ptr<CActor>& actor);
    // Whether the user opened the dimmer: its controls show whenever its room is shown in run
    // mode.
    bool IsOpen(const CActor& actor) const;

    // Shows or destroys the actor's controls, whichever kind; whether it is opened stays.
    void ShowDimmerControls(const std::shared_ptr<CActor>& actor);
    void HideDimmerControls(const CActor& actor);
    // The controls of a room: those of opened dimmers come back (a room switch), or all go
    // with the dimmers kept opened (a room switch away, entering edit mode).
    void ShowRoomDimmerControls(const CRoom& room);
    void HideRoomDimmerControls(const CRoom& room);
    // Destroys every control and forgets every opened dimmer, so none comes back with its room
    // (the panel going back to its first room when left alone).
    void CloseAll();
    // Puts shown controls beside their dimmer's picture again, after a drag.
    void PlaceDimmerControls(const CActor& actor);
    // The plan moved or scaled in the view: every shown control follows.
    void PlaceAllDimmerControls();
    // Controls exist only for dimmers of the shown room: this takes away the controls of every
    // dimmer that was deleted, moved to another room or dropped with its project since they
    // were shown. A moved dimmer stays opened, so its controls come back with its room.
    void DropStrays();

    // The shown controls of a dimmer, null while not shown.
    CDimmerSlider* Slider(const CActor& actor) const;
    // The "+" (step > 0) or "-" button.
    CDimmerButton* Button(const CActor& actor, int step) const;
    bool IsShown(const CActor& actor) const;

private:
    struct CDimmer
    {
        std::weak_ptr<CActor> actor;
        bool open = false;
        QPointer<CDimmerSlider> slider;
        QPointer<CDimmerButton> plus;
        QPointer<CDimmerButton> minus;
    };

    const CDimmer* Find(const CActor& actor) const;
    CDimmer* Find(const CActor& actor);
    CDimmer& Record(const std::shared_ptr<CActor>& actor);
    // Forgets dimmers that are gone and those neither opened nor shown.
    void Prune();
    bool IsOnShownRoom(const CActor& actor) const;
    void PlaceControl(QWidget* control, const QRect& area, const CActor& actor) const;

    CHouseModel& m_model;
    QWidget& m_view;
    std::function<void()> m_redraw;
    std::function<CPlanTransform()> m_transform;
    std::vector<CDimmer> m_dimmers;
};
