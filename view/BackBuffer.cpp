#include "view/BackBuffer.h"

#include <QtMath>

namespace {

QImage& PreparedStorage(QImage& storage, const QSize& size, qreal pixelRatio)
{
    const QSize pixels = DevicePixels(size, pixelRatio);
    if (storage.size() != pixels || storage.format() != QImage::Format_RGB32)
        storage = QImage(pixels, QImage::Format_RGB32);
    storage.setDevicePixelRatio(pixelRatio);
    return storage;
}

} // namespace

QSize DevicePixels(const QSize& size, qreal pixelRatio)
{
    return QSize(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
}

CBackBuffer::CBackBuffer(QPainter& target, const QRect& rect, const QColor& fill, QImage& storage,
                         qreal pixelRatio, bool skipFill)
    : m_target(target), m_rect(rect), m_image(PreparedStorage(storage, rect.size(), pixelRatio)),
      m_painter(&m_image)
{
    // Client coordinates throughout, whatever the rectangle's origin.
    m_painter.translate(-rect.topLeft());
    m_painter.setBackground(fill);
    if (!skipFill)
        m_painter.fillRect(rect, fill);
}

CBackBuffer::~CBackBuffer()
{
    m_painter.end();
    m_target.drawImage(m_rect.topLeft(), m_image);
}
