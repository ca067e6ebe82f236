#include "dialogs/BusyHandshake.h"

#include "gateway/Handshake.h"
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
    const QString trimmed = address.trimmed();
    const int attempts = model.m_sendAttempts.load();
    const int timeout = model.m_sendTimeout.load();
    CHandshakeResult result;
    // Only the network half runs on the helper: it needs nothing of the model, so it starts at
    // once whatever the worker is doing.
    std::thread helper([&] {
        result = RunHandshake(trimmed, attempts, timeout);
        done = true;
        // An empty queued call wakes the wait below at once.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    // Paint and queued redraws go on; clicks and keys wait until the handshake is over.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    helper.join();
    const bool connected = ApplyHandshake(model, trimmed, result);
    g_running = false;
    QGuiApplication::restoreOverrideCursor();
    return connected;
}

bool IsHandshakeRunning()
{
    return g_running;
}
