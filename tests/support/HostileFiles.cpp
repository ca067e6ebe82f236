/*
 * Builds awkward input files in memory or in a scratch folder, and runs work that may end or block
 * the process calling it. MakeRgbBmp pads pixel rows and hands them to MakeBmp, which writes the
 * header fields as given without checking that they agree. The bytes can then go to disk through
 * CScratchDir, whose Write, WriteLarge and MakeFifo abort the program when the file cannot be
 * opened or created.
 */
#include "tests/support/HostileFiles.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void Put16(QByteArray& out, uint16_t value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void Put32(QByteArray& out, uint32_t value)
{
    // Lowest byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

} // namespace

QByteArray MakeBmp(const CBmpFields& fields)
{
    // Where the pixels start if the header is truthful: 54 bytes in with no masks or palette, 62
    // with a two-colour palette.
    const int64_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * int64_t(fields.masks.size()) +
                           4 * int64_t(fields.palette.size());
    QByteArray out;
    out.append("BM");
    Put32(out, uint32_t(fields.fileSize >= 0 ? fields.fileSize : offset + fields.pixels.size()));
    Put32(out, 0);
    Put32(out, uint32_t(fields.pixelOffset >= 0 ? fields.pixelOffset : offset));
    Put32(out, kInfoHeaderSize);
    Put32(out, uint32_t(fields.width));
    Put32(out, uint32_t(fields.height));
    Put16(out, 1);
    Put16(out, fields.bitsPerPixel);
    Put32(out, fields.compression);
    Put32(out, uint32_t(fields.pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    // Zero stands for the palette's own length, so a count that disagrees with the palette has to
    // be nonzero.
    Put32(out, fields.coloursUsed ? fields.coloursUsed : uint32_t(fields.palette.size()));
    Put32(out, 0);
    for (uint32_t mask : fields.masks)
        Put32(out, mask);
    for (uint32_t colour : fields.palette)
        Put32(out, colour);
    out.append(fields.pixels);
    return out;
}

QByteArray MakeRgbBmp(int width, int height, const std::vector<std::vector<uint32_t>>& storedRows)
{
    CBmpFields fields;
    fields.width = width;
    fields.height = height;
    for (const auto& row : storedRows) {
        QByteArray bytes;
        for (uint32_t colour : row) {
            bytes.append(char(colour & 0xff));
            bytes.append(char((colour >> 8) & 0xff));
            bytes.append(char((colour >> 16) & 0xff));
        }
        // Rows are padded to a multiple of four bytes: two pixels take 6 bytes and get 2 zeros.
        while (bytes.size() % 4)
            bytes.append('\0');
        fields.pixels.append(bytes);
    }
    return MakeBmp(fields);
}

QByteArray ProjectWithSwitch(const QByteArray& switchContent)
{
    return "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n    <raum name=\"Flur\">\n"
           "        <schalter name=\"Licht\">\n" +
           switchContent + "\n        </schalter>\n    </raum>\n</config>\n";
}

CScratchDir::CScratchDir()
{
    if (!m_dir.isValid())
        std::abort();
}

QString CScratchDir::Path(const QString& name) const
{
    return m_dir.filePath(name);
}

QString CScratchDir::Write(const QString& name, const QByteArray& bytes) const
{
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return file.fileName();
}

QString CScratchDir::WriteLarge(const QString& name, const QByteArray& head, qint64 bodySize,
                                const QByteArray& chunk, const QByteArray& tail) const
{
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly) || chunk.isEmpty())
        std::abort();
    file.write(head);
    // Whole chunks are written, so the body rounds up: bodySize 10 with a 4-byte chunk gives 12
    // bytes. An empty chunk is refused above because the loop would never advance.
    for (qint64 written = 0; written < bodySize; written += chunk.size())
        file.write(chunk);
    file.write(tail);
    return file.fileName();
}

QString CScratchDir::MakeFifo(const QString& name) const
{
    const QString path = Path(name);
    if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        std::abort();
    return path;
}

QString CScratchDir::MakeDir(const QString& name) const
{
    const QString path = Path(name);
    QDir().mkpath(path);
    return path;
}

int RunInChild(const std::function<int()>& work)
{
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    // _Exit skips the atexit handlers and static destructors inherited from the parent. Only the
    // low 8 bits of the result reach the caller, so 256 comes back as 0.
    if (child == 0)
        std::_Exit(work());
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void RunOrEndWithin(int seconds, const std::function<void()>& work)
{
    // Shared ownership keeps the promise alive for the detached thread, even if this function
    // returns while set_value is still finishing.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work, done] {
        work();
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready)
        return;
    std::fprintf(stderr, "still blocked after %d s; ending the test program\n", seconds);
    std::fflush(stderr);
    std::_Exit(1);
}
