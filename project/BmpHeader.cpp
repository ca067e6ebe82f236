#include "project/BmpHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12; // the old OS/2 layout with 16-bit sizes
constexpr int kInfoHeaderSize = 40;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitFields = 3;
// Red, green, blue and alpha masks after a 40-byte information header; later headers hold
// them inside.
constexpr int kMaskBytes = 16;
constexpr int kMaxPaletteColours = 256;

// Reads least significant byte first, so 28 00 00 00 gives 40 on any machine and at any alignment.
// The caller must have checked that offset + 4 bytes exist.
uint32_t Read32(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return uint16_t(p[0] | p[1] << 8);
}

// The palette a picture of this depth carries: the colours it says it uses, else all its
// depth can name; none above eight bits a pixel.
int64_t PaletteBytes(int bitsPerPixel, uint32_t coloursUsed, bool core)
{
    if (bitsPerPixel > 8)
        return 0;
    const int64_t colours =
        coloursUsed ? std::min<int64_t>(coloursUsed, kMaxPaletteColours) : int64_t(1) << bitsPerPixel;
    return colours * (core ? 3 : 4);
}

} // namespace

CBmpHeader ReadBmpHeader(const QByteArray& bytes)
{
    CBmpHeader header;
    if (bytes.size() < kFileHeaderSize + kCoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return header;
    const uint32_t infoSize = Read32(bytes, kFileHeaderSize);
    const bool core = infoSize == kCoreHeaderSize;
    uint32_t compression = kCompressionNone;
    uint32_t coloursUsed = 0;
    int64_t width = 0;
    int64_t height = 0;
    if (core) {
        width = Read16(bytes, 18);
        height = Read16(bytes, 20);
        header.bitsPerPixel = Read16(bytes, 24);
    } else {
        if (infoSize < kInfoHeaderSize || infoSize > kBmpHeaderProbe - kFileHeaderSize ||
            bytes.size() < kFileHeaderSize + kInfoHeaderSize)
            return header;
        width = int32_t(Read32(bytes, 18));
        height = int32_t(Read32(bytes, 22));
        header.bitsPerPixel = Read16(bytes, 28);
        compression = Read32(bytes, 30);
        coloursUsed = Read32(bytes, 46);
    }
    if (width <= 0 || height == 0 || width > INT32_MAX || std::llabs(height) > INT32_MAX)
        return header;
    header.valid = true;
    header.width = int(width);
    header.height = int(std::llabs(height));
    header.uncompressed = compression == kCompressionNone || compression == kCompressionBitFields;
    header.runLength = (compression == kCompressionRle8 && header.bitsPerPixel == 8) ||
                       (compression == kCompressionRle4 && header.bitsPerPixel == 4);
    header.tableEnd = kFileHeaderSize + int64_t(infoSize) +
                      PaletteBytes(header.bitsPerPixel, coloursUsed, core) +
                      (compression == kCompressionBitFields && infoSize == kInfoHeaderSize ? kMaskBytes : 0);
    header.pixelOffset = Read32(bytes, 10);
    // Sizes beyond any picture we decode only need to compare as "too much".
    constexpr int64_t kLargeSide = 65536;
    if (width > kLargeSide || header.height > kLargeSide) {
        header.pixelBytes = INT64_MAX / 4;
    } else if (header.runLength) {
        // Every two bytes of a run-length stream give at least one pixel; each row may end
        // with its own two-byte mark, and the picture with one more.
        header.pixelBytes = (2 * width + 2) * header.height + 2;
    } else {
        const int64_t rowBytes = (width * header.bitsPerPixel + 31) / 32 * 4;
        header.pixelBytes = rowBytes * header.height;
    }
    return header;
}
