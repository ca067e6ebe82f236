#pragma once

#include <QByteArray>
#include <QString>

enum class FileRead
{
    Done,
    Missing,    // no such file
    Unreadable, // not a regular file, no permission, a read error
    TooLarge,   // more than the limit, also when it grew while being read
};

// Reads a whole regular file of at most limit bytes. Opens without blocking, so a FIFO or a
// device in the file's place is refused rather than waited on.
FileRead ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes);
