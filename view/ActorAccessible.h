#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include <memory>

class CActor;
class CPlanView;

// One actor of the shown room as assistive technology sees it: a button for a switch, checked
// while confirmed on, a slider for a dimmer, named as the actor, its state ("an", "wird gesendet", ...) as
// its description. A switch has the action "Drücken"; a dimmer "Drücken", "Erhöhen" and "Verringern" and a
// value, its level from 0 to 16. Each action is what a tap, "+" or "-" does. The actor is held weakly: one
// deleted or gone with its project leaves an interface that reports itself invalid rather than one that
// dangles.
class CActorAccessible : public QAccessibleInterface,
                         public QAccessibleActionInterface,
                         public QAccessibleValueInterface
{
public:
    CActorAccessible(CPlanView& view, const std::shared_ptr<CActor>& actor);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Action
    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Value (dimmers)
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QPointer<CPlanView> m_view;
    std::weak_ptr<CActor> m_actor;
};
