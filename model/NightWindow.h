#pragma once

#include <QString>
#include <QTime>

// The hours in which a wall panel sleeps, as the setting "nacht" writes them: "23:00-06:00"
// (from 23:00 up to 06:00 the next morning) or "12:30-14:00" within one day. Minutes are
// whole; the end is not part of the night.
class CNightWindow
{
public:
    // No night: the panel never sleeps.
    CNightWindow() = default;
    CNightWindow(QTime from, QTime to);

    // "HH:MM-HH:MM" with spaces allowed around the parts; false (night untouched) for
    // anything else, and for a night that begins when it ends.
    static bool Parse(const QString& text, CNightWindow& night);

    bool IsSet() const { return m_from.isValid() && m_to.isValid() && m_from != m_to; }
    bool Contains(QTime time) const;
    QTime From() const { return m_from; }
    QTime To() const { return m_to; }
    // As Parse reads it; empty when not set.
    QString Text() const;

private:
    QTime m_from;
    QTime m_to;
};
