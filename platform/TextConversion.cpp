/*
 * Converts between QString and text of one byte per character, using Latin-1 both ways.
 */
#include "platform/TextConversion.h"

QByteArray ToNarrow(const QString& text)
{
    QByteArray narrow;
    narrow.reserve(text.size());
    // Works by UTF-16 unit: U+00E4 becomes the byte E4, while a character stored as a surrogate
    // pair becomes two '?'.
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        narrow.append(unit <= 0xFF ? char(unit) : '?');
    }
    return narrow;
}

QString FromNarrow(const char* bytes)
{
    return bytes ? QString::fromLatin1(bytes) : QString();
}

QString FromNarrow(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}
