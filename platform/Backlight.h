#pragma once

#include <QByteArray>
#include <QString>

// The screen's backlight where the kernel lets this user set it: the first
// "<folder>/*/brightness" that can be written (folder /sys/class/backlight, or a stand-in).
// Turned down for the night and given back its brightness after, also when the program ends
// while it is down. Without such a file it does nothing.
class CBacklight
{
public:
    explicit CBacklight(const QString& folder = QStringLiteral("/sys/class/backlight"));
    ~CBacklight();
    CBacklight(const CBacklight&) = delete;
    CBacklight& operator=(const CBacklight&) = delete;

    // Remembers the brightness and writes 0; false when there is no backlight to turn down.
    bool TurnDown();
    // Writes the remembered brightness back, once.
    void Restore();
    bool IsDown() const { return !m_saved.isEmpty(); }
    // The brightness TurnDown found; empty while not turned down. Kept outside the program, it
    // lets the next start give it back after an end that left no time for Restore.
    QByteArray SavedLevel() const { return m_saved; }
    // At start: a backlight still at 0 from a night the program did not live to end gets
    // level back.
    void Recover(const QByteArray& level);

private:
    QString FindBrightness() const;

    QString m_folder;
    QString m_file;
    // The brightness before TurnDown, as the kernel wrote it; empty while not turned down.
    QByteArray m_saved;
};
