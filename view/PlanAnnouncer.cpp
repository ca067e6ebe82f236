#include "view/PlanAnnouncer.h"

#include "model/Room.h"
#include "view/ActorStateText.h"
#include "view/PlanNotification.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

CPlanAnnouncer::CPlanAnnouncer(QWidget& plan, std::function<bool()> hasKeyboard,
                               std::function<std::shared_ptr<CActor>()> keyboardActor)
    : m_plan(plan), m_hasKeyboard(std::move(hasKeyboard)), m_keyboardActor(std::move(keyboardActor))
{
}

CPlanAnnouncer::~CPlanAnnouncer()
{
    CPlanNotification::Destroy(m_notification);
}

void CPlanAnnouncer::Update(const CRoom* room, const std::vector<std::shared_ptr<CActor>>& readingOrder)
{
    if (!QAccessible::isActive()) {
        // A listener that comes later is told what changes from what it finds then.
        m_primed = false;
        m_told.clear();
        return;
    }
    if (!m_primed || room != m_room || (room && room->m_name != m_roomName)) {
        if (m_primed)
            RoomChanged();
        m_primed = true;
        m_room = room;
        m_roomName = room ? room->m_name : QString();
        Remember(readingOrder);
        return;
    }
    bool reordered = readingOrder.size() != m_told.size();
    for (size_t i = 0; i < readingOrder.size() && !reordered; ++i)
        reordered = m_told[i].actor.lock() != readingOrder[i];
    if (reordered) {
        // Actors came or went (a designer command, an undo): the children are asked again.
        QAccessibleEvent event(&m_plan, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
        Remember(readingOrder);
        return;
    }
    for (size_t i = 0; i < readingOrder.size(); ++i) {
        const CActor& actor = *readingOrder[i];
        CTold& told = m_told[i];
        // The text, not the state: a status poll that makes an actor reachable says nothing new.
        const QString state = ActorStateText(actor);
        const int value = actor.m_confirmedValue.load();
        if (state != told.state) {
            if (readingOrder[i] == m_keyboardActor())
                Notify(actor);
            QAccessibleEvent event(&m_plan, QAccessible::DescriptionChanged);
            event.setChild(int(i));
            QAccessible::updateAccessibility(&event);
            QAccessibleStateChangeEvent busy(&m_plan, [] {
                QAccessible::State changed;
                changed.busy = true;
                return changed;
            }());
            busy.setChild(int(i));
            QAccessible::updateAccessibility(&busy);
        }
        if (value != told.value && actor.m_kind == ActorKind::Switch) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(&m_plan, changed);
            event.setChild(int(i));
            QAccessible::updateAccessibility(&event);
        }
        if (value != told.value && actor.m_kind == ActorKind::Dimmer) {
            QAccessibleValueChangeEvent event(&m_plan, value);
            event.setChild(int(i));
            QAccessible::updateAccessibility(&event);
        }
        told.state = state;
        told.value = value;
    }
}

void CPlanAnnouncer::RoomChanged()
{
    // The plan is named after its room: the new name, the new children, and, with the keyboard
    // on the plan, the plan as the focus again, so a screen reader speaks the room.
    QAccessibleEvent name(&m_plan, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleEvent reorder(&m_plan, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    if (m_hasKeyboard()) {
        QAccessibleEvent focus(&m_plan, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void CPlanAnnouncer::Remember(const std::vector<std::shared_ptr<CActor>>& readingOrder)
{
    m_told.clear();
    for (const std::shared_ptr<CActor>& actor : readingOrder)
        m_told.push_back(CTold{actor, ActorStateText(*actor), actor->m_confirmedValue.load()});
}

void CPlanAnnouncer::Notify(const CActor& actor)
{
    CPlanNotification* notification = CPlanNotification::Find(m_notification);
    if (!notification) {
        m_notification = CPlanNotification::Create(m_plan);
        notification = CPlanNotification::Find(m_notification);
    }
    //: What a screen reader says when the state of the actor it is on changes: name, state.
    notification->Show(
        QCoreApplication::translate("CPlanAnnouncer", "%1: %2").arg(actor.m_name, ActorStateText(actor)));
}
