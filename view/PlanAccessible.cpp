#include "view/PlanAccessible.h"

#include "model/HouseModel.h"
#include "view/ActorAccessible.h"
#include "view/PlanView.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <unordered_map>

namespace {

// The plan with its actors as children. Child interfaces are registered with Qt, which owns
// them; each actor keeps its one interface (and so its id) for as long as the plan lives.
class CPlanViewAccessible : public QAccessibleWidget
{
public:
    explicit CPlanViewAccessible(CPlanView* view) : QAccessibleWidget(view, QAccessible::Client) {}
    ~CPlanViewAccessible() override
    {
        // With no QObject behind them, these interfaces do not go away with a widget, so the plan
        // removes them from Qt's registry itself.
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
            // Comparing pointers works because an actor gets the same interface each time; the
            // search also creates those still missing on its way.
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
        // The key is a bare address, which a new actor may reuse after an old one is freed.
        // Because expired entries are already gone here, a hit belongs to this actor and not to a
        // predecessor.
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
    // Mutable because the const queries of Qt's interface fill and prune it.
    mutable std::unordered_map<const CActor*, CEntry> m_ids;
};

QAccessibleInterface* PlanFactory(const QString& className, QObject* object)
{
    // Qt offers an object's class name and then those of its base classes, so null for other names
    // lets the search go on. The checks come before the cast, on which View() relies later.
    if (className == QLatin1String("CPlanView") && object && object->isWidgetType())
        return new CPlanViewAccessible(static_cast<CPlanView*>(object));
    return nullptr;
}

} // namespace

void InstallPlanAccessibility()
{
    // Each plan's constructor calls this; the static's initialiser runs once, so a second plan
    // does not install the factory again.
    static const bool kInstalled = [] {
        QAccessible::installFactory(PlanFactory);
        return true;
    }();
    static_cast<void>(kInstalled);
}
