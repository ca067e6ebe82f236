#include "gateway/SendWorker.h"

#include "gateway/Exchange.h"
#include "gateway/PollStatuses.h"
#include "gateway/Protocol.h"
#include "model/HouseModel.h"

CSendWorker::CSendWorker(std::function<void()> redraw) : m_redraw(std::move(redraw)) {}

CSendWorker::~CSendWorker()
{
    Stop();
}

void CSendWorker::Start()
{
    if (m_thread.joinable())
        return;
    CHouseModel::Instance().m_stopExchanges = false;
    m_workerRunning = true;
    m_thread = std::thread([this] { Run(); });
}

void CSendWorker::Stop()
{
    if (!m_thread.joinable())
        return;
    CHouseModel& model = CHouseModel::Instance();
    m_workerRunning = false;
    model.m_stopExchanges = true;
    model.m_sendEvent.Set();
    m_thread.join();
    model.m_stopExchanges = false;
    // The wake-up above was ours alone; actors still queued keep the event for a later worker.
    if (model.m_queue.IsEmpty())
        model.m_sendEvent.Reset();
}

void CSendWorker::Run()
{
    CHouseModel& model = CHouseModel::Instance();
    while (m_workerRunning.load()) {
        const bool signalled = model.m_sendEvent.Wait(kPollPeriodMs);
        // Reset before the queue is looked at: a push after this point signals again.
        model.m_sendEvent.Reset();
        if (!m_workerRunning.load())
            break;
        if (!signalled)
            PollStatuses(model, m_redraw, m_workerRunning);
        // Every waiting actor is served now, connected or not: in demo mode each ends Failed,
        // so no tapped actor stays in Sending.
        while (m_workerRunning.load() && !model.m_queue.IsEmpty()) {
            if (ExchangeActor(model, nullptr, false) == CExchangeResult::CommandServed && m_redraw)
                m_redraw();
        }
    }
}
