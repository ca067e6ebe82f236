#include "remote/PairingGuard.h"

#include "remote/RemoteLimits.h"

#include <QRandomGenerator>

namespace {

// Old entries are forgotten, so a flood from many addresses cannot grow the table for ever.
constexpr int kMaxTrackedAddresses = 4096;

bool SameCode(const QString& a, const QString& b)
{
    // Compared in full whatever differs first, so the time taken tells nothing of the digits.
    if (a.size() != b.size())
        return false;
    int difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= a[i].unicode() ^ b[i].unicode();
    return difference == 0;
}

} // namespace

CPairingGuard::CPairingGuard(std::function<qint64()> clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            static QElapsedTimer started = [] {
                QElapsedTimer timer;
                timer.start();
                return timer;
            }();
            return started.elapsed();
        };
    }
}

QString CPairingGuard::NewCode()
{
    m_code =
        QString::number(QRandomGenerator::system()->bounded(1000000)).rightJustified(6, QLatin1Char('0'));
    m_codeExpires = m_clock() + kPairingCodeLifetimeMs;
    return m_code;
}

QString CPairingGuard::CurrentCode()
{
    if (!m_code.isEmpty() && m_clock() >= m_codeExpires)
        m_code.clear();
    return m_code;
}

qint64 CPairingGuard::CodeRemainingMs()
{
    return CurrentCode().isEmpty() ? 0 : m_codeExpires - m_clock();
}

CPairingGuard::Attempt CPairingGuard::Try(const QHostAddress& peer, const QString& code)
{
    const qint64 now = m_clock();
    const QString key = peer.toString();
    if (!m_attempts.contains(key) && m_attempts.size() >= kMaxTrackedAddresses) {
        for (auto it = m_attempts.begin(); it != m_attempts.end();) {
            if (it->pausedUntil <= now && now - it->windowStart >= kPairAttemptWindowMs)
                it = m_attempts.erase(it);
            else
                ++it;
        }
        if (m_attempts.size() >= kMaxTrackedAddresses)
            return Attempt::Paused;
    }
    CAttempts& attempts = m_attempts[key];
    if (now < attempts.pausedUntil)
        return Attempt::Paused;
    if (now - attempts.windowStart >= kPairAttemptWindowMs) {
        attempts.windowStart = now;
        attempts.count = 0;
    }
    if (attempts.count >= kPairAttemptsPerWindow) {
        attempts.pausedUntil = now + kPairPauseMs;
        return Attempt::Paused;
    }
    ++attempts.count;
    const QString current = CurrentCode();
    if (current.isEmpty() || !SameCode(current, code))
        return Attempt::Wrong;
    m_code.clear();
    return Attempt::Accepted;
}

qint64 CPairingGuard::PauseRemainingMs(const QHostAddress& peer)
{
    const auto it = m_attempts.constFind(peer.toString());
    if (it == m_attempts.constEnd())
        return 0;
    return qMax<qint64>(0, it->pausedUntil - m_clock());
}
