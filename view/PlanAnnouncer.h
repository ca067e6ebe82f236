#pragma once

#include <QAccessible>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CActor;
class CRoom;
class QWidget;

// Tells assistive technology what changed on the plan, as QAccessible events of the plan
// widget and its children (the actors in reading order): an actor's state text and a dimmer's
// level when a command is sent, answered, fails or is rolled back; the plan's name (the room)
// and its children when another room is shown. It compares with what it told last, so a
// change is told once, whoever made it (a tap, the worker's answer, a load).
//
// A screen reader does not speak a changed description or name (Qt 6.4's bridge sends the
// object instead of the new text with those events) nor a push button's checked state. So a
// state change of the actor the keyboard is on is also shown as a notification ("Deckenlampe:
// an"), which a screen reader speaks and keeps among its messages.
class CPlanAnnouncer
{
public:
    // hasKeyboard tells whether the keys come to the plan; keyboardActor is the actor they are on
    // (none while they are elsewhere).
    CPlanAnnouncer(QWidget& plan, std::function<bool()> hasKeyboard,
                   std::function<std::shared_ptr<CActor>()> keyboardActor);
    ~CPlanAnnouncer();

    // Compares the shown room and its actors with what was told last and tells the
    // difference. Nothing is compared or kept while no assistive technology listens.
    void Update(const CRoom* room, const std::vector<std::shared_ptr<CActor>>& readingOrder);

private:
    struct CTold
    {
        std::weak_ptr<CActor> actor;
        QString state;
        int value = 0;
    };

    void RoomChanged();
    void Remember(const std::vector<std::shared_ptr<CActor>>& readingOrder);
    void Notify(const CActor& actor);

    QWidget& m_plan;
    std::function<bool()> m_hasKeyboard;
    std::function<std::shared_ptr<CActor>()> m_keyboardActor;
    // The notification, made on the first state change it tells and owned by QAccessible.
    QAccessible::Id m_notification = 0;
    const CRoom* m_room = nullptr;
    QString m_roomName;
    // Set by the first update, which only looks.
    bool m_primed = false;
    std::vector<CTold> m_told;
};
