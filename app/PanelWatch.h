#pragma once

#include "model/NightWindow.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class CBacklight;
class CPanelClock;
class CPlanView;
class QWidget;

// A wall panel that looks after itself. After "heimkehr" seconds without a touch or key the
// plan goes back to its first room with every dimmer's controls closed. In the night window
// ("nacht") the panel sleeps once nobody touched it for a while: the window turns black and
// the backlight goes down. A touch or key wakes it for the same while (the idle return's
// time, or two minutes when that is off), and the touch that wakes it does nothing else; the
// morning wakes it too. The gateway link, the status passes and remote commands go on
// meanwhile: only the user's input is held back. It watches the input of the whole
// application, so menus and dialogs count as touches too.
class CPanelWatch : public QObject
{
    Q_OBJECT

public:
    // window is the main window (the black curtain covers it), view the plan in it.
    // backlightFolder holds the kernel's backlight devices.
    CPanelWatch(QWidget& window, CPlanView& view, const CPanelClock& clock,
                const QString& backlightFolder = QStringLiteral("/sys/class/backlight"));
    ~CPanelWatch() override;

    // Seconds without input before the plan goes home; 0 is never.
    void SetIdleReturn(int seconds);
    int IdleReturn() const { return m_idleReturnSeconds; }
    void SetNight(const CNightWindow& night);
    const CNightWindow& Night() const { return m_night; }

    // Looks at the clocks: goes home, falls asleep, or wakes at the night's end. Runs every
    // second on a timer; tests call it after moving their clock.
    void Check();
    bool IsAsleep() const { return m_asleep; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class InputKind
    {
        None,  // not the user's input
        Press, // a touch, a button or a key goes down: the start of an input
        End,   // the last touch, button or key of an input lets go
        Other, // moves, wheels and the rest of an input
    };
    static InputKind KindOf(const QEvent& event);

    // How long the panel stays awake without input at night.
    qint64 WakePeriod() const;
    // Whether the panel may change what it shows now: not while a modal dialog is open (its
    // owner waits for it). Open menus are closed.
    bool MayChangeShownPlan() const;
    void FallAsleep();
    void WakeUp();
    void PlaceCurtain();

    QWidget& m_window;
    CPlanView& m_view;
    const CPanelClock& m_clock;
    std::unique_ptr<CBacklight> m_backlight;
    QTimer m_timer;
    int m_idleReturnSeconds = 0;
    CNightWindow m_night;
    qint64 m_lastInput = 0;
    // The plan went home since the last input: once per idle spell.
    bool m_wentHome = false;
    bool m_asleep = false;
    // From the waking press until that input has ended, and until the next press begins: the
    // rest of the waking touch (its release, the mouse events made from it) goes nowhere.
    bool m_swallowing = false;
    bool m_swallowedEnd = false;
    QPointer<QWidget> m_curtain;
};
