#include "app/PanelClock.h"

#include <QElapsedTimer>

namespace {

class CSystemClock : public CPanelClock
{
public:
    CSystemClock() { m_start.start(); }
    qint64 Elapsed() const override { return m_start.elapsed(); }
    QTime TimeOfDay() const override { return QTime::currentTime(); }

private:
    // Monotonic where the system has such a clock, as Linux does.
    QElapsedTimer m_start;
};

} // namespace

const CPanelClock& CPanelClock::System()
{
    static const CSystemClock clock;
    return clock;
}
