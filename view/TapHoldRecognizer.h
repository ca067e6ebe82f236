#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

// Tells a tap from a tap-and-hold. A press is held back until the recogniser has decided:
// the button goes up (a tap), the pointer moves away (a tap that goes on as a drag), or the
// press stays put for the hold time (a hold). The decision is reported once per press,
// before the caller handles the event that brought it about.
class CTapHoldRecognizer : public QObject
{
public:
    enum class Outcome
    {
        Tap,
        Moved,
        Hold,
    };

    static constexpr int kHoldTimeMs = 500;
    // Movement within this many pixels (Manhattan distance) keeps a press still.
    static constexpr int kSlack = 4;

    explicit CTapHoldRecognizer(std::function<void(Outcome)> decided, QObject* parent = nullptr);

    // A press at point; waits for the decision.
    void Press(const QPoint& point);
    // The pointer at point while the press waits; decides Moved beyond the slack.
    void Move(const QPoint& point);
    // The button went up while the press waits; decides Tap.
    void Release();
    // Forgets a waiting press without a decision.
    void Cancel();

    bool IsPending() const { return m_pending; }
    QPoint PressPoint() const { return m_pressPoint; }

private:
    void Decide(Outcome outcome);

    std::function<void(Outcome)> m_decided;
    QTimer m_timer;
    QPoint m_pressPoint;
    bool m_pending = false;
};
