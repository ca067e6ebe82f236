#pragma once

#include <QByteArray>
#include <QString>

// The project file and the gateway protocol carry one byte per character. Latin-1
// characters pass as their byte; anything else becomes '?', so no text is ever cut short.
QByteArray ToNarrow(const QString& text);

// Bytes of the project file or of a gateway reply, one character each.
QString FromNarrow(const char* bytes);
QString FromNarrow(const QByteArray& bytes);
