#pragma once

#include "gateway/ActorSocket.h"
#include "gateway/LinkWatch.h"

#include <atomic>
#include <functional>
#include <thread>

// The worker thread that serves the send queue and polls the actors' statuses. It reports
// only through its callbacks, which it calls on its own thread: the receiver must hand the
// request over to the user-interface thread (a queued call), never touch a widget.
class CHouseModel;

class CSendWorker
{
public:
    // `report`, when given, hears of a lost link and of frames that came back to the program.
    CSendWorker(CHouseModel& model, std::function<void()> redraw, std::function<void(LinkEvent)> report = {});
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
    CLinkWatch m_linkWatch;
    std::thread m_thread;
};
