#include "app/FirstPaintStop.h"

#include "view/PlanView.h"

#include <QCoreApplication>
#include <QEvent>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

const char kStopVariable[] = "QUORVEL_STOP_AFTER_FIRST_PAINT";

class CFirstPaintStop : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Paint || !qobject_cast<CPlanView*>(watched))
            return false;
        m_seen = true;
        // Queued, so it runs once the paint and the flush of the window's pixels are done. The
        // process ends without tearing anything down: the harness measures the start, not the
        // exit, and the settings of a benchmark run are not worth writing.
        QMetaObject::invokeMethod(
            this,
            [] {
                std::raise(SIGSTOP);
                ::_exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

void InstallFirstPaintStop()
{
    if (!std::getenv(kStopVariable))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new CFirstPaintStop(app));
}
