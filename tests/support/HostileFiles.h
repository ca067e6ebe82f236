#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <vector>

// Builders for hostile inputs. Large ones are made at test time, never kept in the tree.

// A BMP file assembled field by field, so a test can lie in any one of them.
struct CBmpFields
{
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> palette; // 0x00RRGGBB each
    std::vector<uint32_t> masks;   // written after the header for bit fields
    QByteArray pixels;             // as stored, rows padded to four bytes
    int64_t pixelOffset = -1;      // -1: right after the palette
    int64_t fileSize = -1;         // -1: the real size
};
QByteArray MakeBmp(const CBmpFields& fields);
// A plain 24-bit picture of the given colours (0x00RRGGBB), rows listed in stored order.
QByteArray MakeRgbBmp(int width, int height, const std::vector<std::vector<uint32_t>>& storedRows);

// A project of one room with one switch whose element holds the given extra text.
QByteArray ProjectWithSwitch(const QByteArray& switchContent);

// A folder for one test's files, removed afterwards.
class CScratchDir
{
public:
    CScratchDir();
    QString Path(const QString& name) const;
    // Writes bytes to name and returns the path.
    QString Write(const QString& name, const QByteArray& bytes) const;
    // Writes a file of the given size in pieces made by chunk(offset), without holding it whole.
    QString WriteLarge(const QString& name, const QByteArray& head, qint64 bodySize, const QByteArray& chunk,
                       const QByteArray& tail) const;
    QString MakeFifo(const QString& name) const;
    QString MakeDir(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Runs work in a child process and returns its exit code (-1 when it did not exit normally),
// for what must start from a fresh process or may leave the process in a state of its own.
int RunInChild(const std::function<int()>& work);

// Runs work on its own thread and waits for it. A call that is still blocked after the given
// seconds (reading a FIFO nobody writes, say) ends the test program with a message instead of
// hanging the suite, since the blocked thread cannot be taken back.
void RunOrEndWithin(int seconds, const std::function<void()>& work);
