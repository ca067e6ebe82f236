#include "dialogs/BusyHandshake.h"

#include "gateway/Handshake.h"
#include "model/HouseModel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <atomic>
#include <functional>
#include <thread>

namespace {
bool g_running = false;
} // namespace

namespace {

bool RunBusy(CHouseModel& model, const QString& address, const std::atomic<bool>* cancel)
{
    QGuiApplication::setOverrideCursor(cancel ? Qt::BusyCursor : Qt::WaitCursor);
    g_running = true;
    std::atomic<bool> done{false};
    const QString trimmed = address.trimmed();
    const int attempts = model.m_sendAttempts.load();
    const int timeout = model.m_sendTimeout.load();
    std::function<bool()> interrupted;
    if (cancel)
        interrupted = [cancel] { return cancel->load(); };
    CHandshakeResult result;
    // Only the network half runs on the helper: it needs nothing of the model, so it starts at
    // once whatever the worker is doing.
    std::thread helper([&] {
        result = RunHandshake(trimmed, attempts, timeout, interrupted);
        done = true;
        // An empty queued call wakes the wait below at once.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    // Paint and queued redraws go on; clicks and keys wait until the handshake is over, unless
    // the caller can take them.
    const QEventLoop::ProcessEventsFlags flags =
        cancel ? QEventLoop::WaitForMoreEvents
               : QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents;
    while (!done)
        QCoreApplication::processEvents(flags);
    helper.join();
    const bool connected = ApplyHandshake(model, trimmed, result);
    g_running = false;
    QGuiApplication::restoreOverrideCursor();
    return connected;
}

} // namespace

bool RunHandshakeBusy(CHouseModel& model, const QString& address)
{
    return RunBusy(model, address, nullptr);
}

bool RunHandshakeBusy(CHouseModel& model, const QString& address, const std::atomic<bool>& cancel)
{
    return RunBusy(model, address, &cancel);
}

bool IsHandshakeRunning()
{
    return g_running;
}
