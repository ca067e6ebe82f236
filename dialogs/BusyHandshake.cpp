#include "dialogs/BusyHandshake.h"

#include "model/HouseModel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <atomic>
#include <thread>

namespace {
bool g_running = false;
} // namespace

bool RunHandshakeBusy(CHouseModel& model, const QString& address)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    g_running = true;
    std::atomic<bool> done{false};
    bool connected = false;
    std::thread helper([&] {
        connected = model.Handshake(address);
        done = true;
        // An empty queued call wakes the wait below at once.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    // Paint and queued redraws go on; clicks and keys wait until the handshake is over.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    helper.join();
    g_running = false;
    QGuiApplication::restoreOverrideCursor();
    return connected;
}

bool IsHandshakeRunning()
{
    return g_running;
}
