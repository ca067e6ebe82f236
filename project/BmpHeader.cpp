/*
 * Picks size, depth and compression out of a BMP file's headers at fixed offsets and computes how
 * many bytes the pixel rows would take. A wrong signature, a short file or an impossible size
 * returns early with valid still false, and the other fields mean something only when valid is
 * true.
 */
#include "project/BmpHeader.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12; // the old OS/2 layout with 16-bit sizes
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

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

} // namespace

CBmpHeader ReadBmpHeader(const QByteArray& bytes)
{
    CBmpHeader header;
    // These 26 bytes reach exactly to the end of the short layout's last field, at bytes 24 and
    // 25.
    if (bytes.size() < kFileHeaderSize + kCoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return header;
    const uint32_t infoSize = Read32(bytes, kFileHeaderSize);
    uint32_t compression = kCompressionNone;
    int64_t width = 0;
    int64_t height = 0;
    if (infoSize == kCoreHeaderSize) {
        width = Read16(bytes, 18);
        height = Read16(bytes, 20);
        header.bitsPerPixel = Read16(bytes, 24);
    } else {
        // The 54 bytes required here cover the furthest read below, the compression at bytes 30 to
        // 33.
        if (infoSize < 40 || bytes.size() < kFileHeaderSize + 40)
            return header;
        // The casts restore the sign, which the height needs for top-down files.
        width = int32_t(Read32(bytes, 18));
        height = int32_t(Read32(bytes, 22));
        header.bitsPerPixel = Read16(bytes, 28);
        compression = Read32(bytes, 30);
    }
    // Held in 64 bits so that a height of -2147483648 can be negated without overflow; the result
    // exceeds INT32_MAX and is refused.
    if (width <= 0 || height == 0 || width > INT32_MAX || std::llabs(height) > INT32_MAX)
        return header;
    header.valid = true;
    header.width = int(width);
    header.height = int(std::llabs(height));
    header.uncompressed = compression == kCompressionNone || compression == kCompressionBitFields;
    header.pixelOffset = Read32(bytes, 10);
    // Sizes beyond any picture we decode only need to compare as "too much".
    constexpr int64_t kLargeSide = 65536;
    if (width > kLargeSide || header.height > kLargeSide) {
        // A quarter of the range leaves room to add pixelOffset without overflow.
        header.pixelBytes = INT64_MAX / 4;
    } else {
        // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
        // is 4, so 16 bytes. With both sides capped at 65536 the product stays far below the
        // 64-bit limit.
        const int64_t rowBytes = (width * header.bitsPerPixel + 31) / 32 * 4;
        header.pixelBytes = rowBytes * header.height;
    }
    return header;
}
