#pragma once

#include "gateway/Handshake.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CHouseModel;

// Looks for a gateway in the background: after each delay of the schedule in turn (2, 5, 10 and
// 30 s, then every 60 s) it handshakes with each of its addresses, until one is answered
// genuinely or it is stopped. Runs on a thread of its own with a socket of its own and touches no model
// field but the attempts and timeout it reads: the proven result goes to `proven`, called on
// the retry thread, whose receiver applies it (ApplyHandshake) where the model's gateway
// settings belong.
class CReconnect
{
public:
    using Proven = std::function<void(const QString& address, const CHandshakeResult& result)>;

    // The waits before each retry, in milliseconds; the last is repeated for ever.
    static const std::vector<int> kDefaultScheduleMs;

    CReconnect(const CHouseModel& model, Proven proven);
    ~CReconnect();
    CReconnect(const CReconnect&) = delete;
    CReconnect& operator=(const CReconnect&) = delete;

    // Another schedule (tests run it faster); takes effect at the next Start.
    void SetSchedule(std::vector<int> delaysMs) { m_scheduleMs = std::move(delaysMs); }

    // Starts the schedule from its beginning, with `addresses` in the order given (blanks around
    // them and repeats dropped); a run under way ends first.
    void Start(const QStringList& addresses);
    // Ends the run: a wait or a handshake under way is cut short (within one wait slice).
    void Stop();
    // Whether a run is under way (it ends by itself once a handshake proved the gateway).
    bool IsRunning() const;
    QStringList Addresses() const;

private:
    void Run(QStringList addresses, std::vector<int> schedule);

    const CHouseModel& m_model;
    Proven m_proven;
    std::vector<int> m_scheduleMs = kDefaultScheduleMs;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_running = false;
    QStringList m_addresses;
    std::thread m_thread;
};
