#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

// Writes a BMP whose left half is one colour and right half another, and returns its path.
inline QString WriteTwoColourBmp(const QString& folder, const QString& fileName, int width, int height,
                                 QColor left, QColor right)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, x < width / 2 ? left : right);
    const QString path = QDir(folder).filePath(fileName);
    image.save(path, "BMP");
    return path;
}

// A widget as it paints itself now.
template <typename W> QImage Snapshot(W& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

#include <ostream>

// Readable colours in test failures.
inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << colour.name(QColor::HexArgb).toStdString();
}
