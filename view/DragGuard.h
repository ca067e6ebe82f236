#pragma once

#include <QObject>

#include <functional>

// Watches the whole application while a drag is under way, so that nothing runs in its
// middle as if it were not there: Escape cancels the drag (and does nothing else); any other
// key ends it as a move before the key does what it does; a press of any button, anywhere,
// ends it as a move and goes no further (a second button, or a menu it would open); a move
// without the button (its release went elsewhere) ends it as a move. What happens to the plan
// itself (focus loss, a room switch) the plan handles.
class CDragGuard : public QObject
{
public:
    CDragGuard(std::function<void()> finish, std::function<void()> cancel);
    ~CDragGuard() override;

    // Starts and stops watching; the guard stops by itself once it has ended the drag.
    void Arm();
    void Disarm();
    bool IsArmed() const { return m_armed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_finish;
    std::function<void()> m_cancel;
    bool m_armed = false;
};
