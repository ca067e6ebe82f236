#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kReadChunk = 64 * 1024;
} // namespace

FileRead ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes)
{
    if (path.isEmpty())
        return FileRead::Missing;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? FileRead::Missing
                                                                            : FileRead::Unreadable;
    struct stat info;
    FileRead result = FileRead::Done;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        result = FileRead::Unreadable;
    else if (info.st_size > limit)
        result = FileRead::TooLarge;
    QByteArray read;
    if (result == FileRead::Done) {
        read.reserve(qsizetype(info.st_size));
        char chunk[kReadChunk];
        for (;;) {
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                result = FileRead::Unreadable;
                break;
            }
            if (count == 0)
                break;
            read.append(chunk, count);
            if (read.size() > limit) {
                result = FileRead::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    if (result == FileRead::Done)
        bytes = std::move(read);
    return result;
}
