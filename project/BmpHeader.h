#pragma once

#include <QByteArray>

// What a BMP file's headers claim, read before anything is decoded, so a file can be refused
// without allocating for the picture it pretends to hold, and the loader reads only the parts
// the picture is made of.
struct CBmpHeader
{
    bool valid = false;
    int width = 0;
    int height = 0; // always positive; top-down files are stored with a negative height
    int bitsPerPixel = 0;
    // Plain rows (with or without colour masks), or run-length encoded rows the decoder knows
    // (RLE8 at 8 bits, RLE4 at 4 bits a pixel); a picture that is neither does not decode.
    bool uncompressed = false;
    bool runLength = false;
    // The file header, the information header and what follows it before the pixels: the
    // colour masks and the palette.
    qint64 tableEnd = 0;
    // Where the pixels start, and how many bytes they take: exactly the rows of an uncompressed
    // picture, or at most what a run-length stream for a picture of this size can need.
    qint64 pixelOffset = 0;
    qint64 pixelBytes = 0;
};

// Bytes at the start of a file that always hold both headers, when the file is that long.
constexpr qint64 kBmpHeaderProbe = 256;

// Reads the file header and the information header at the start of a BMP file.
CBmpHeader ReadBmpHeader(const QByteArray& bytes);
