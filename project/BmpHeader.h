#pragma once

#include <QByteArray>

// What a BMP file's headers claim, read before anything is decoded, so a file can be refused
// without allocating for the picture it pretends to hold.
struct CBmpHeader
{
    bool valid = false;
    int width = 0;
    int height = 0; // always positive; top-down files are stored with a negative height
    int bitsPerPixel = 0;
    bool uncompressed = false;
    // For an uncompressed picture: where the pixel rows start and how many bytes they need.
    qint64 pixelOffset = 0;
    qint64 pixelBytes = 0;
};

// Reads the file header and the information header at the start of a BMP file.
CBmpHeader ReadBmpHeader(const QByteArray& bytes);
