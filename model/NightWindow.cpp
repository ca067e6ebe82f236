#include "model/NightWindow.h"

#include <QRegularExpression>

namespace {

// Whole minutes: a night that starts at 23:00 starts with the minute, whatever the seconds.
QTime ToMinute(QTime time)
{
    return QTime(time.hour(), time.minute());
}

} // namespace

CNightWindow::CNightWindow(QTime from, QTime to) : m_from(ToMinute(from)), m_to(ToMinute(to)) {}

bool CNightWindow::Parse(const QString& text, CNightWindow& night)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*-\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QTime from(match.captured(1).toInt(), match.captured(2).toInt());
    const QTime to(match.captured(3).toInt(), match.captured(4).toInt());
    const CNightWindow parsed(from, to);
    if (!from.isValid() || !to.isValid() || !parsed.IsSet())
        return false;
    night = parsed;
    return true;
}

bool CNightWindow::Contains(QTime time) const
{
    if (!IsSet() || !time.isValid())
        return false;
    const QTime minute = ToMinute(time);
    if (m_from < m_to)
        return minute >= m_from && minute < m_to;
    // Across midnight.
    return minute >= m_from || minute < m_to;
}

QString CNightWindow::Text() const
{
    if (!IsSet())
        return QString();
    return m_from.toString(QStringLiteral("HH:mm")) + QLatin1Char('-') +
           m_to.toString(QStringLiteral("HH:mm"));
}
