#include "gateway/SendWorker.h"

#include "gateway/Exchange.h"
#include "gateway/PollStatuses.h"
#include "gateway/Protocol.h"
#include "model/HouseModel.h"

CSendWorker::CSendWorker(CHouseModel& model, std::function<void()> redraw,
                         std::function<void(LinkEvent)> report)
    : m_model(model), m_redraw(redraw), m_linkWatch(model, std::move(redraw), std::move(report))
{
}

CSendWorker::~CSendWorker()
{
    Stop();
}

void CSendWorker::Start()
{
    if (m_thread.joinable())
        return;
    m_model.m_stopExchanges = false;
    m_workerRunning = true;
    m_thread = std::thread([this] { Run(); });
}

void CSendWorker::Stop()
{
    if (!m_thread.joinable())
        return;
    m_workerRunning = false;
    m_model.m_stopExchanges = true;
    m_model.m_sendEvent.Set();
    m_thread.join();
    m_socket.Close();
    m_model.m_stopExchanges = false;
    // The wake-up above was ours alone; actors still queued keep the event for a later worker.
    if (m_model.m_queue.IsEmpty())
        m_model.m_sendEvent.Reset();
}

void CSendWorker::Run()
{
    while (m_workerRunning.load()) {
        // A pass asked for by a handshake runs at once, also one asked for before the start.
        bool poll = m_model.m_pollRequested.exchange(false);
        if (!poll) {
            const bool signalled = m_model.m_sendEvent.Wait(kPollPeriodMs);
            // Reset before the queue is looked at: a push after this point signals again.
            m_model.m_sendEvent.Reset();
            if (!m_workerRunning.load())
                break;
            poll = !signalled || m_model.m_pollRequested.exchange(false);
        }
        if (poll)
            PollStatuses(m_model, m_socket, m_redraw, m_workerRunning, &m_linkWatch);
        // Every waiting actor is served now, connected or not: in demo mode each ends Failed,
        // so no tapped actor stays in Sending.
        while (m_workerRunning.load() && !m_model.m_queue.IsEmpty()) {
            CExchangeReport report;
            if (ExchangeActor(m_model, m_socket, nullptr, false, &report) == ExchangeResult::CommandServed &&
                m_redraw)
                m_redraw();
            m_linkWatch.Note(report);
        }
    }
}
