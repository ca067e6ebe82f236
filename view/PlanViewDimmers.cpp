#include "view/PlanView.h"

#include "model/HouseModel.h"
#include "view/DimmerButton.h"
#include "view/DimmerSlider.h"

#include <algorithm>
#include <memory>

namespace {

// Positions of the dimmer controls relative to the dimmer's picture, which they sit left of.
constexpr QRect kSliderRect(-20, -15, 20, 62);
constexpr QRect kPlusButtonRect(-20, 0, 20, 15);
constexpr QRect kMinusButtonRect(-20, 17, 20, 15);

const QColor kThumbColour(196, 196, 0);
const QColor kPressedThumbColour(255, 255, 0);

// The owner of an actor that only a reference names, for the controls that queue it.
std::shared_ptr<CActor> SharedActor(const CActor& actor)
{
    const CHouseModel& model = CHouseModel::Instance();
    for (int i = 0; i < model.RoomCount(); ++i) {
        for (const std::shared_ptr<CActor>& candidate : model.Room(i).m_actors) {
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
    control = nullptr;
}

void PlaceControl(const QPointer<QObject>& control, const QRect& area, const QPoint& origin)
{
    if (auto* widget = qobject_cast<QWidget*>(control.data()))
        widget->setGeometry(area.translated(origin));
}

} // namespace

void CPlanView::PlaceDimmerControls(CActor& actor)
{
    const QPoint origin(actor.m_x, actor.m_y);
    PlaceControl(actor.m_slider, kSliderRect, origin);
    PlaceControl(actor.m_plusButton, kPlusButtonRect, origin);
    PlaceControl(actor.m_minusButton, kMinusButtonRect, origin);
}

void CPlanView::HideRoomDimmerControls(CRoom& room)
{
    // m_popupShown stays set, so the controls come back with the room.
    for (const std::shared_ptr<CActor>& actor : room.m_actors) {
        if (actor->m_popupShown)
            HideDimmerControls(*actor);
    }
}

void CPlanView::ShowRoomDimmerControls(CRoom& room)
{
    for (const std::shared_ptr<CActor>& actor : room.m_actors) {
        if (actor->m_popupShown && actor->m_kind == ActorKind::Dimmer)
            ShowDimmerControls(*actor);
    }
}

void CPlanView::ShowDimmerControls(CActor& actor)
{
    const QPoint origin(actor.m_x, actor.m_y);
    std::weak_ptr<CActor> owner = SharedActor(actor);
    if (actor.m_useButtons == 0) {
        if (actor.m_slider)
            return;
        auto* slider = new CDimmerSlider(owner, this);
        actor.m_slider = slider;
        PlaceControl(actor.m_slider, kSliderRect, origin);
        slider->SetView(this);
        slider->SetThumbColours(kThumbColour, kPressedThumbColour);
        slider->show();
        return;
    }
    if (actor.m_plusButton)
        return;
    auto* plus = new CDimmerButton(owner, +1, this);
    auto* minus = new CDimmerButton(owner, -1, this);
    actor.m_plusButton = plus;
    actor.m_minusButton = minus;
    PlaceControl(actor.m_plusButton, kPlusButtonRect, origin);
    PlaceControl(actor.m_minusButton, kMinusButtonRect, origin);
    for (CDimmerButton* button : {plus, minus}) {
        button->SetView(this);
        button->show();
    }
}

QList<QWidget*> CPlanView::StrayDimmerControls() const
{
    QList<QWidget*> strays;
    const CRoom* room = CHouseModel::Instance().CurrentRoom();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        std::shared_ptr<CActor> actor;
        if (auto* slider = qobject_cast<CDimmerSlider*>(child))
            actor = slider->Actor();
        else if (auto* button = qobject_cast<CDimmerButton*>(child))
            actor = button->Actor();
        else
            continue;
        // A hidden control is already on its way out.
        if (child->isHidden())
            continue;
        const bool belongs =
            actor && !actor->m_deleted.load() && room &&
            std::find(room->m_actors.begin(), room->m_actors.end(), actor) != room->m_actors.end();
        if (!belongs)
            strays.push_back(child);
    }
    return strays;
}

void CPlanView::DropStrayDimmerControls()
{
    for (QWidget* control : StrayDimmerControls()) {
        std::shared_ptr<CActor> actor;
        if (auto* slider = qobject_cast<CDimmerSlider*>(control))
            actor = slider->Actor();
        else if (auto* button = qobject_cast<CDimmerButton*>(control))
            actor = button->Actor();
        // m_popupShown stays, so a moved dimmer's controls come back with its new room.
        if (actor) {
            HideDimmerControls(*actor);
        } else {
            control->hide();
            control->deleteLater();
        }
    }
}

void CPlanView::HideDimmerControls(CActor& actor)
{
    // All three, whichever kind was shown: a control must never outlive its showing.
    DestroyControl(actor.m_slider);
    DestroyControl(actor.m_plusButton);
    DestroyControl(actor.m_minusButton);
}
