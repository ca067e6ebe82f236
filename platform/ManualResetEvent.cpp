/*
 * Keeps one flag under a mutex and wakes waiters through a condition variable when it is set.
 */
#include "platform/ManualResetEvent.h"

#include <chrono>

void CManualResetEvent::Set()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_signalled = true;
    }
    // Notified after unlocking, so a woken waiter does not run straight into a held mutex.
    m_changed.notify_all();
}

void CManualResetEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_signalled = false;
}

bool CManualResetEvent::IsSet() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_signalled;
}

bool CManualResetEvent::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The flag is tested before sleeping and after each wake-up, so an earlier Set is not missed
    // and a spurious wake-up does not count.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_signalled; });
}
