/*
 * Creates, places and removes the slider or button pair beside each dimmer. The actor's own
 * pointers tell whether a control exists, while m_shown lists the dimmers to visit when the plan
 * moves or the room's contents change. Showing adds to that list and hiding removes from it, so
 * both have to go through ShowDimmerControls and HideDimmerControls. m_popupShown is the user's
 * wish rather than the present state: only Toggle writes it here, and ShowRoomDimmerControls reads
 * it to bring controls back.
 */
#include "view/DimmerControls.h"

#include "model/HouseModel.h"
#include "view/DimmerButton.h"
#include "view/DimmerSlider.h"

#include <QPointer>

#include <algorithm>

namespace {

// Positions of the dimmer controls relative to the dimmer's picture, which they sit left of.
constexpr QRect kSliderRect(-20, -15, 20, 62);
constexpr QRect kPlusButtonRect(-20, 0, 20, 15);
constexpr QRect kMinusButtonRect(-20, 17, 20, 15);

const QColor kThumbColour(196, 196, 0);
const QColor kPressedThumbColour(255, 255, 0);

// The owner of an actor that only a reference names, for the controls that queue it.
std::shared_ptr<CActor> SharedActor(const CHouseModel& model, const CActor& actor)
{
    // Compares addresses, so only the very same object matches; an actor that no room holds gives
    // null.
    for (const std::shared_ptr<CRoom>& room : model.Rooms()) {
        for (const std::shared_ptr<CActor>& candidate : room->Actors()) {
            if (candidate.get() == &actor)
                return candidate;
        }
    }
    return nullptr;
}

void DestroyControl(QPointer<QObject>& control)
{
    // Later, not now: the control may be the one whose event led here.
    if (auto* widget = qobject_cast<QWidget*>(control.data()))
        widget->hide();
    if (control)
        control->deleteLater();
    // deleteLater leaves the object alive until the event loop runs. Clearing the pointer now
    // makes the actor count as having no control at once, so a new one can be shown before the old
    // one is destroyed.
    control = nullptr;
}

bool HasControls(const CActor& actor)
{
    return actor.m_slider || actor.m_plusButton || actor.m_minusButton;
}

} // namespace

CDimmerControls::CDimmerControls(CHouseModel& model, QWidget& view, std::function<void()> redraw,
                                 std::function<CPlanTransform()> transform)
    : m_model(model), m_view(view), m_redraw(std::move(redraw)), m_transform(std::move(transform))
{
}

// Controls still shown are left to m_view, their Qt parent, which deletes its children.
CDimmerControls::~CDimmerControls() = default;

void CDimmerControls::Toggle(CActor& actor)
{
    // m_useButtons decides which pointer to look at; the plus button stands for the pair, as both
    // are made and destroyed together.
    const bool shown = actor.m_useButtons ? !actor.m_plusButton.isNull() : !actor.m_slider.isNull();
    if (shown) {
        HideDimmerControls(actor);
        actor.m_popupShown = false;
    } else {
        ShowDimmerControls(actor);
        actor.m_popupShown = true;
    }
}

void CDimmerControls::ShowDimmerControls(CActor& actor)
{
    const std::shared_ptr<CActor> owner = SharedActor(m_model, actor);
    if (actor.m_useButtons == 0) {
        // Returning here, and likewise for the buttons, keeps a second call from making a second
        // control or listing the dimmer twice in m_shown.
        if (actor.m_slider)
            return;
        auto* slider = new CDimmerSlider(m_model, owner, m_redraw, &m_view);
        actor.m_slider = slider;
        PlaceControl(actor.m_slider, kSliderRect, actor);
        slider->SetThumbColours(kThumbColour, kPressedThumbColour);
        // A child added to a parent that is already visible stays hidden until show is called.
        // Placing it first keeps it from appearing at the wrong spot.
        slider->show();
    } else {
        if (actor.m_plusButton)
            return;
        auto* plus = new CDimmerButton(m_model, owner, +1, m_redraw, &m_view);
        auto* minus = new CDimmerButton(m_model, owner, -1, m_redraw, &m_view);
        actor.m_plusButton = plus;
        actor.m_minusButton = minus;
        PlaceControl(actor.m_plusButton, kPlusButtonRect, actor);
        PlaceControl(actor.m_minusButton, kMinusButtonRect, actor);
        plus->show();
        minus->show();
    }
    if (owner)
        m_shown.push_back(owner);
}

void CDimmerControls::HideDimmerControls(CActor& actor)
{
    // All three, whichever kind was shown: a control must never outlive its showing.
    DestroyControl(actor.m_slider);
    DestroyControl(actor.m_plusButton);
    DestroyControl(actor.m_minusButton);
    // The same pass clears out entries whose actor no longer exists.
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(),
                                 [&actor](const std::weak_ptr<CActor>& shown) {
                                     const std::shared_ptr<CActor> held = shown.lock();
                                     return !held || held.get() == &actor;
                                 }),
                  m_shown.end());
}

void CDimmerControls::ShowRoomDimmerControls(CRoom& room)
{
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        if (actor->m_popupShown && actor->m_kind == ActorKind::Dimmer)
            ShowDimmerControls(*actor);
    }
}

void CDimmerControls::HideRoomDimmerControls(CRoom& room)
{
    // Goes by the controls that exist, not by m_popupShown, which has to survive for the room's
    // return.
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        if (HasControls(*actor))
            HideDimmerControls(*actor);
    }
}

void CDimmerControls::PlaceControl(const QPointer<QObject>& control, const QRect& area,
                                   const CActor& actor) const
{
    auto* widget = qobject_cast<QWidget*>(control.data());
    if (!widget)
        return;
    // For an actor at (100, 50) the slider's area is 20 x 62 at (80, 35) on the plan. At scale 1
    // or more that whole rectangle is mapped to the view; below 1 only the point (100, 50) is
    // mapped, and the offset (-20, -15) and the size are applied unscaled.
    const QPoint origin(actor.m_x, actor.m_y);
    const CPlanTransform transform = m_transform ? m_transform() : CPlanTransform();
    // On a plan shown smaller than its frame the controls keep their own size beside the
    // picture, so a finger can still work them.
    if (transform.Scale() < 1)
        widget->setGeometry(QRect(transform.ToView(origin) + area.topLeft(), area.size()));
    else
        widget->setGeometry(transform.ToView(area.translated(origin)));
}

void CDimmerControls::PlaceAllDimmerControls()
{
    for (const std::weak_ptr<CActor>& entry : m_shown) {
        if (const std::shared_ptr<CActor> actor = entry.lock())
            PlaceDimmerControls(*actor);
    }
}

void CDimmerControls::PlaceDimmerControls(CActor& actor)
{
    // PlaceControl skips null pointers, so the kind that is not shown needs no test here.
    PlaceControl(actor.m_slider, kSliderRect, actor);
    PlaceControl(actor.m_plusButton, kPlusButtonRect, actor);
    PlaceControl(actor.m_minusButton, kMinusButtonRect, actor);
}

void CDimmerControls::DropStrays()
{
    // A copy: hiding changes the list.
    const std::vector<std::weak_ptr<CActor>> shown = m_shown;
    for (const std::weak_ptr<CActor>& entry : shown) {
        const std::shared_ptr<CActor> actor = entry.lock();
        if (actor && !IsOnShownRoom(*actor))
            HideDimmerControls(*actor);
    }
}

bool CDimmerControls::IsOnShownRoom(const CActor& actor) const
{
    // With no current room every actor counts as off the room, so DropStrays then hides the
    // controls of each listed actor that still exists.
    const CRoom* room = m_model.CurrentRoom();
    if (!room || actor.m_deleted.load())
        return false;
    const auto& actors = room->Actors();
    return std::any_of(actors.begin(), actors.end(), [&actor](const std::shared_ptr<CActor>& candidate) {
        return candidate.get() == &actor;
    });
}
