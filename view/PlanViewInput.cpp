#include "view/PlanView.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "res/MenuResources.h"
#include "res/ResourceIds.h"
#include "view/DimmerButton.h"
#include "view/DimmerSlider.h"
#include "view/HitTest.h"
#include "view/TapHoldRecognizer.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {

// The tap area of the room menu in the top-right corner, the size of its marker.
constexpr int kRoomMenuCorner = 16;

const QString kAddRoomText = QStringLiteral("Raum Hinzufügen");

// Positions of the dimmer controls relative to the dimmer's picture, which they sit left of.
constexpr QRect kSliderRect(-20, -15, 20, 62);
constexpr QRect kPlusButtonRect(-20, 0, 20, 15);
constexpr QRect kMinusButtonRect(-20, 17, 20, 15);

const QColor kThumbColour(196, 196, 0);
const QColor kPressedThumbColour(255, 255, 0);

bool InRoomMenuCorner(const QRect& client, const QPoint& point)
{
    return point.x() >= client.right() + 1 - kRoomMenuCorner && point.y() < client.top() + kRoomMenuCorner;
}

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

void CPlanView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    // The desktop's context-menu button stands for a press held long enough.
    const bool right = event->button() == Qt::RightButton;
    if (!left && !right)
        return;
    if (!m_holdRecognizer) {
        m_holdRecognizer = std::make_shared<CTapHoldRecognizer>([this](CTapHoldRecognizer::EOutcome outcome) {
            HandlePress(m_holdRecognizer->PressPoint(), outcome == CTapHoldRecognizer::EOutcome::Hold);
        });
    }
    // A press with another button already down belongs to the first one.
    if (m_holdRecognizer->IsPending())
        return;

    if (InRoomMenuCorner(rect(), point)) {
        if (RunRoomMenu(point))
            return;
        // The menu took the rest of the gesture (its release, or the press that dismissed
        // it), so there is no hold left to wait for: the press goes on as an ordinary tap.
        HandlePress(point, false);
        return;
    }

    if (right) {
        HandlePress(point, true);
        return;
    }
    m_holdRecognizer->Press(point);
}

void CPlanView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_holdRecognizer && m_holdRecognizer->IsPending()) {
        m_holdRecognizer->Move(point);
        if (m_holdRecognizer->IsPending())
            return;
    }
    // Only a held button drags, even if the view ever tracks the bare pointer.
    if (event->buttons() & Qt::LeftButton)
        HandleMove(point);
}

void CPlanView::mouseReleaseEvent(QMouseEvent*)
{
    if (m_holdRecognizer)
        m_holdRecognizer->Release();
    if (CRoom* room = CHouseModel::Instance().CurrentRoom())
        room->m_pressed = false;
}

void CPlanView::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double tap is ignored; its release still ends a grab.
}

void CPlanView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void CPlanView::HandlePress(const QPoint& point, bool hold)
{
    CHouseModel& model = CHouseModel::Instance();
    const bool editMode = model.IsEditMode();
    if (hold && editMode) {
        if (model.RoomCount() > 0)
            OpenContextMenu(point);
        return;
    }
    // In run mode a hold is a tap: a switch held down toggles once the hold is recognised.
    CRoom* room = model.CurrentRoom();
    if (!room)
        return;

    m_selectedActor = HitTest(*room, point);
    if (m_selectedActor && !editMode && m_selectedActor->m_kind == ActorKind::Dimmer) {
        CActor& dimmer = *m_selectedActor;
        const bool shown = dimmer.m_useButtons ? !dimmer.m_plusButton.isNull() : !dimmer.m_slider.isNull();
        if (shown) {
            HideDimmerControls(dimmer);
            dimmer.m_popupShown = false;
        } else {
            ShowDimmerControls(dimmer);
            dimmer.m_popupShown = true;
        }
    }

    room->m_selected = HitTest(*room, point);
    if (!room->m_selected)
        return;
    CActor& actor = *room->m_selected;
    if (!editMode && actor.m_kind == ActorKind::Switch && actor.m_state.load() != ActorState::Sending)
        model.QueueActor(room->m_selected,
                         actor.m_confirmedValue.load() == kSwitchOff ? kSwitchOn : kSwitchOff);
    room->m_pressed = true;
    room->m_grabOffset = point - QPoint(actor.m_x, actor.m_y);
    update();
}

void CPlanView::HandleMove(const QPoint& point)
{
    CHouseModel& model = CHouseModel::Instance();
    CRoom* room = model.CurrentRoom();
    if (!room || !room->m_pressed || !room->m_selected || !model.IsEditMode())
        return;
    // Not clamped: an actor may be dragged partly or wholly out of the view.
    const QPoint position = point - room->m_grabOffset;
    CActor& actor = *room->m_selected;
    actor.m_x = position.x();
    actor.m_y = position.y();
    // Controls shown beside a dimmer stay beside it.
    PlaceControl(actor.m_slider, kSliderRect, position);
    PlaceControl(actor.m_plusButton, kPlusButtonRect, position);
    PlaceControl(actor.m_minusButton, kMinusButtonRect, position);
    update();
}

bool CPlanView::RunRoomMenu(const QPoint& point)
{
    const std::vector<CMenuItemDesc>& resource = MenuResource(IDR_VIEWSMENU);
    if (resource.empty())
        return false;
    std::unique_ptr<QMenu> menu(BuildPopupMenu(resource.front(), this));
    CHouseModel& model = CHouseModel::Instance();
    const int count = model.RoomCount();
    if (count < kMaxRooms && model.IsEditMode())
        menu->addAction(kAddRoomText)->setData(ID_ADD_ROOM);
    // Each room goes to the top, so the last room is listed first. The menu's choice comes
    // back here and nowhere else, so a project with more rooms than the designer adds (a
    // hand-written file) numbers the rest on without clashing with any other command.
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(model.Room(i).m_name, menu.get());
        action->setData(ID_VIEW_FIRST + i);
        action->setCheckable(true);
        action->setChecked(i == model.m_currentRoom);
        menu->insertAction(menu->actions().value(0), action);
    }

    const int choice = CUserPrompts::Instance().TrackMenu(*menu, mapToGlobal(point));
    if (choice == ID_ADD_ROOM && count < kMaxRooms && model.IsEditMode()) {
        AddRoomFromMenu();
        return true;
    }
    if (choice >= ID_VIEW_FIRST && choice < ID_VIEW_FIRST + count) {
        SwitchToRoom(choice - ID_VIEW_FIRST);
        return true;
    }
    return false;
}

void CPlanView::SwitchToRoom(int index)
{
    CHouseModel& model = CHouseModel::Instance();
    if (CRoom* current = model.CurrentRoom())
        HideRoomDimmerControls(*current);
    ShowRoomDimmerControls(model.Room(index));
    model.m_currentRoom = index;
    update();
}

void CPlanView::AddRoomFromMenu()
{
    CHouseModel& model = CHouseModel::Instance();
    // The new room becomes current; the old room's controls must not stay over it.
    if (CRoom* current = model.CurrentRoom())
        HideRoomDimmerControls(*current);
    model.AddRoom();
    if (CRoom* current = model.CurrentRoom())
        ShowRoomDimmerControls(*current);
    update();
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
