#include "project/ProjectFile.h"

#include "project/NestingScan.h"
#include "project/ProjectSchema.h"

#include <QFile>

#include <tinyxml.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

const char kDefaultDocumentText[] = "\t<?xml version=\"0.1\" standalone=\"no\" ?>\t\n<config>\n</config>";

namespace {

constexpr qint64 kReadChunk = 64 * 1024;

// Reads a whole regular file. Opening without blocking matters: a FIFO would otherwise wait
// for a writer, and a device may never end.
bool ReadRegularFile(const QString& path, QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxProjectFileSize;
    if (ok) {
        bytes.clear();
        bytes.reserve(qsizetype(info.st_size));
        char chunk[kReadChunk];
        for (;;) {
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                ok = false;
                break;
            }
            if (count == 0)
                break;
            bytes.append(chunk, count);
            // The file may grow while it is read; the limit holds all the same.
            if (bytes.size() > kMaxProjectFileSize) {
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    return ok;
}

// The library reads files in text mode: CR LF and lone CR become LF before parsing. Bytes in
// memory get the same treatment, so a file and its contents load alike.
QByteArray NormaliseLineEnds(const QByteArray& bytes)
{
    if (!bytes.contains('\r'))
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out.append('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace

bool LoadProjectFile(const QString& path, std::unique_ptr<TiXmlDocument>& document)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, bytes))
        return false;
    return ParseProjectText(bytes, document);
}

bool ParseProjectText(const QByteArray& bytes, std::unique_ptr<TiXmlDocument>& document)
{
    if (bytes.isEmpty() || bytes.size() > kMaxProjectFileSize)
        return false;
    const QByteArray text = NormaliseLineEnds(bytes);
    if (MaxElementNesting(text.constData(), std::size_t(text.size())) > kMaxProjectNesting)
        return false;

    auto fresh = std::make_unique<TiXmlDocument>();
    fresh->Parse(text.constData(), nullptr, TIXML_ENCODING_LEGACY);
    // The library accepts some damaged texts (a bare "<?xml ") without an error; a project
    // needs its "config" element in any case.
    if (fresh->Error() || !ConfigElement(*fresh))
        return false;
    document = std::move(fresh);
    return true;
}

std::unique_ptr<TiXmlDocument> DefaultDocument()
{
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(kDefaultDocumentText, nullptr, TIXML_ENCODING_LEGACY);
    return document;
}

TiXmlElement* ConfigElement(TiXmlDocument& document)
{
    return document.FirstChildElement(kConfigElement);
}
