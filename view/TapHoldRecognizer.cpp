/*
 * Runs a press as a race between a single-shot timer, movement and release; the first goes through
 * Decide, which clears m_pending so the others do nothing.
 */
#include "view/TapHoldRecognizer.h"

CTapHoldRecognizer::CTapHoldRecognizer(std::function<void(Outcome)> decided, QObject* parent)
    : QObject(parent), m_decided(std::move(decided))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kHoldTimeMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_pending)
            Decide(Outcome::Hold);
    });
}

void CTapHoldRecognizer::Press(const QPoint& point)
{
    m_pressPoint = point;
    m_pending = true;
    // Restarts a running timer, so a second press replaces a waiting one without a decision.
    m_timer.start();
}

void CTapHoldRecognizer::Move(const QPoint& point)
{
    // An offset of (2, 2) sums to 4 and keeps waiting; (3, 2) sums to 5 and decides.
    if (m_pending && (point - m_pressPoint).manhattanLength() > kSlack)
        Decide(Outcome::Moved);
}

void CTapHoldRecognizer::Release()
{
    if (m_pending)
        Decide(Outcome::Tap);
}

void CTapHoldRecognizer::Cancel()
{
    m_pending = false;
    m_timer.stop();
}

void CTapHoldRecognizer::Decide(Outcome outcome)
{
    // Cleared first: the handler may open a menu whose event loop delivers further events.
    Cancel();
    m_decided(outcome);
}
