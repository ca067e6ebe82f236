#include "view/PlanAccessible.h"

#include "model/HouseModel.h"
#include "view/HitTest.h"
#include "view/PlanView.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <unordered_map>

namespace {

bool IsOn(const CActor& actor)
{
    const int value = actor.m_confirmedValue.load();
    return actor.m_kind == ActorKind::Switch ? value == kSwitchOn : value > 0;
}

// One actor of the shown room. It holds the actor weakly: an actor deleted or dropped with its
// project leaves an interface that reports itself invalid rather than one that dangles (the
// send queue may keep a deleted actor alive for a while).
class CActorAccessible : public QAccessibleInterface
{
public:
    CActorAccessible(CPlanView& view, const std::shared_ptr<CActor>& actor) : m_view(&view), m_actor(actor) {}

    bool isValid() const override
    {
        const std::shared_ptr<CActor> actor = m_actor.lock();
        return m_view && actor && !actor->m_deleted.load();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        const std::shared_ptr<CActor> actor = m_actor.lock();
        if (!actor)
            return QString();
        switch (type) {
        case QAccessible::Name:
            return actor->m_name;
        case QAccessible::Value:
            return ActorStateText(*actor);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const std::shared_ptr<CActor> actor = m_actor.lock();
        const CRoom* room = m_view ? m_view->Model().CurrentRoom() : nullptr;
        if (!actor || !room)
            return QRect();
        const QRect picture =
            m_view->Transform().ToView(QRect(QPoint(actor->m_x, actor->m_y), ActorPictureSize()));
        return QRect(m_view->mapToGlobal(picture.topLeft()), picture.size());
    }

    QAccessible::Role role() const override
    {
        const std::shared_ptr<CActor> actor = m_actor.lock();
        return actor && actor->m_kind == ActorKind::Dimmer ? QAccessible::Slider : QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        const std::shared_ptr<CActor> actor = m_actor.lock();
        state.focused = actor && m_view && m_view->FocusedActor() == actor;
        state.invalid = !actor;
        return state;
    }

private:
    QPointer<CPlanView> m_view;
    std::weak_ptr<CActor> m_actor;
};

// The plan with its actors as children. Child interfaces are registered with Qt, which owns
// them; each actor keeps its one interface (and so its id) for as long as the plan lives.
class CPlanViewAccessible : public QAccessibleWidget
{
public:
    explicit CPlanViewAccessible(CPlanView* view) : QAccessibleWidget(view, QAccessible::Client) {}
    ~CPlanViewAccessible() override
    {
        for (const auto& entry : m_ids)
            QAccessible::deleteAccessibleInterface(entry.second.id);
    }

    int childCount() const override { return int(View().ReadingOrder().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const std::vector<std::shared_ptr<CActor>> actors = View().ReadingOrder();
        if (index < 0 || index >= int(actors.size()))
            return nullptr;
        return ActorInterface(actors[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<std::shared_ptr<CActor>> actors = View().ReadingOrder();
        for (size_t i = 0; i < actors.size(); ++i) {
            if (ActorInterface(actors[i]) == child)
                return int(i);
        }
        return -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        const std::shared_ptr<CActor> focused = View().FocusedActor();
        return focused ? ActorInterface(focused) : QAccessibleWidget::focusChild();
    }

    QString text(QAccessible::Text type) const override
    {
        const CRoom* room = View().Model().CurrentRoom();
        if (type == QAccessible::Name && room)
            return room->m_name;
        return QAccessibleWidget::text(type);
    }

private:
    CPlanView& View() const { return *static_cast<CPlanView*>(widget()); }

    QAccessibleInterface* ActorInterface(const std::shared_ptr<CActor>& actor) const
    {
        // Interfaces of actors gone since are dropped first, so a long session does not pile
        // them up.
        for (auto it = m_ids.begin(); it != m_ids.end();) {
            if (it->second.actor.expired()) {
                QAccessible::deleteAccessibleInterface(it->second.id);
                it = m_ids.erase(it);
            } else {
                ++it;
            }
        }
        const auto found = m_ids.find(actor.get());
        if (found != m_ids.end())
            return QAccessible::accessibleInterface(found->second.id);
        auto* created = new CActorAccessible(View(), actor);
        m_ids[actor.get()] = CEntry{QAccessible::registerAccessibleInterface(created), actor};
        return created;
    }

    struct CEntry
    {
        QAccessible::Id id = 0;
        std::weak_ptr<CActor> actor;
    };
    mutable std::unordered_map<const CActor*, CEntry> m_ids;
};

QAccessibleInterface* PlanFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("CPlanView") && object && object->isWidgetType())
        return new CPlanViewAccessible(static_cast<CPlanView*>(object));
    return nullptr;
}

} // namespace

void InstallPlanAccessibility()
{
    static const bool kInstalled = [] {
        QAccessible::installFactory(PlanFactory);
        return true;
    }();
    static_cast<void>(kInstalled);
}

QString ActorStateText(const CActor& actor)
{
    switch (actor.m_state.load()) {
    case ActorState::Sending:
        return QStringLiteral("wird gesendet");
    case ActorState::Failed:
        return QStringLiteral("keine Antwort");
    default:
        return IsOn(actor) ? QStringLiteral("an") : QStringLiteral("aus");
    }
}
