#pragma once

#include <condition_variable>
#include <mutex>

// A manual-reset event: once set it stays set, waking every waiter, until Reset.
class CManualResetEvent
{
public:
    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set or the time runs out; true when it was set.
    bool Wait(int timeoutMs);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
};
