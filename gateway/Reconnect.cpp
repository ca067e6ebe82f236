#include "gateway/Reconnect.h"

#include "model/HouseModel.h"

#include <algorithm>
#include <chrono>

const std::vector<int> CReconnect::kDefaultScheduleMs = {2000, 5000, 10000, 30000, 60000};

CReconnect::CReconnect(const CHouseModel& model, Proven proven) : m_model(model), m_proven(std::move(proven))
{
}

CReconnect::~CReconnect()
{
    Stop();
}

void CReconnect::Start(const QStringList& addresses)
{
    Stop();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_stop = false;
    m_running = true;
    m_addresses.clear();
    for (const QString& address : addresses) {
        if (!m_addresses.contains(address.trimmed()))
            m_addresses.append(address.trimmed());
    }
    m_thread =
        std::thread([this, addresses = m_addresses, schedule = m_scheduleMs] { Run(addresses, schedule); });
}

void CReconnect::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_running = false;
}

bool CReconnect::IsRunning() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_running;
}

QStringList CReconnect::Addresses() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_addresses;
}

void CReconnect::Run(QStringList addresses, std::vector<int> schedule)
{
    if (schedule.empty())
        schedule.push_back(kDefaultScheduleMs.back());
    const auto stopped = [this] {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_stop;
    };
    for (size_t step = 0;; ++step) {
        const int delay = schedule[std::min(step, schedule.size() - 1)];
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_wake.wait_for(lock, std::chrono::milliseconds(delay), [this] { return m_stop; }))
                return;
        }
        for (const QString& address : addresses) {
            const CHandshakeResult result =
                RunHandshake(address, m_model.m_sendAttempts.load(), m_model.m_sendTimeout.load(), stopped);
            if (stopped())
                return;
            if (!result.m_genuine)
                continue;
            {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_running = false;
            }
            if (m_proven)
                m_proven(address, result);
            return;
        }
    }
}
