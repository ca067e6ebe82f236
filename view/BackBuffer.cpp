#include "view/BackBuffer.h"

#include <QtMath>

#include <cstdlib>

namespace {
constexpr size_t kPageSize = 4096;
} // namespace

QSize DevicePixels(const QSize& size, qreal pixelRatio)
{
    return QSize(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
}

QImage PageAlignedImage(const QSize& size)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    // aligned_alloc wants a multiple of the alignment.
    void* data = std::aligned_alloc(kPageSize,
                                    qMax<size_t>(kPageSize, (bytes + kPageSize - 1) / kPageSize * kPageSize));
    if (!data)
        return QImage(size, QImage::Format_RGB32);
    return QImage(
        static_cast<uchar*>(data), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
        [](void* pixels) { std::free(pixels); }, data);
}

CBackBuffer::CBackBuffer(QPainter& target, const QRect& rect, const QColor& fill, bool skipFill)
    : m_painter(target), m_rect(rect)
{
    // Labels take the fill as their opaque background, as text on the handheld's buffer did.
    m_painter.setBackground(fill);
    if (!skipFill)
        m_painter.fillRect(rect, fill);
}
