#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QString>

#include <functional>

// The one-time pairing code and the brake on guessing it. A code is six digits from the
// system's generator, good for kPairingCodeLifetimeMs and for one device; a new code replaces
// the old. Each address may try kPairAttemptsPerWindow times in kPairAttemptWindowMs; after
// that it waits kPairPauseMs, right or wrong, so a million codes take years to try.
class CPairingGuard
{
public:
    // clock: milliseconds on a steady clock; the tests pass their own.
    explicit CPairingGuard(std::function<qint64()> clock = {});

    QString NewCode();
    // The code in force, or empty when there is none (never made, used, or expired).
    QString CurrentCode();
    // Milliseconds the current code has left; 0 without one.
    qint64 CodeRemainingMs();

    enum class Attempt
    {
        Accepted, // the code was right; it is used up now
        Wrong,
        Paused, // too many attempts from this address: not even looked at
    };
    Attempt Try(const QHostAddress& peer, const QString& code);
    // Milliseconds until the address may try again; 0 when it may now.
    qint64 PauseRemainingMs(const QHostAddress& peer);

private:
    struct CAttempts
    {
        qint64 windowStart = 0;
        int count = 0;
        qint64 pausedUntil = 0;
    };

    std::function<qint64()> m_clock;
    QString m_code;
    qint64 m_codeExpires = 0;
    QHash<QString, CAttempts> m_attempts;
};
