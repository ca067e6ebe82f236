#pragma once

#include "gateway/ActorSocket.h"

#include <atomic>
#include <functional>
#include <thread>

// The worker thread that serves the send queue and polls the actors' statuses. It reports
// only through the redraw callback, which it calls on its own thread: the receiver must hand
// the request over to the user-interface thread (a queued call), never touch a widget.
class CHouseModel;

class CSendWorker
{
public:
    CSendWorker(CHouseModel& model, std::function<void()> redraw);
    ~CSendWorker();
    CSendWorker(const CSendWorker&) = delete;
    CSendWorker& operator=(const CSendWorker&) = delete;

    void Start();
    // Asks the thread to end, wakes it, and joins it; an exchange under way is cut short.
    void Stop();
    bool IsRunning() const { return m_workerRunning.load(); }

private:
    void Run();

    CHouseModel& m_model;
    std::function<void()> m_redraw;
    std::atomic<bool> m_workerRunning{false};
    // Used by the worker thread alone, inside its exchanges; closed once the thread has ended.
    CActorSocket m_socket;
    std::thread m_thread;
};
