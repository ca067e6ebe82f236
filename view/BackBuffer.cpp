#include "view/BackBuffer.h"

namespace {

QImage& PreparedStorage(QImage& storage, const QSize& size)
{
    if (storage.size() != size || storage.format() != QImage::Format_RGB32)
        storage = QImage(size, QImage::Format_RGB32);
    return storage;
}

} // namespace

CBackBuffer::CBackBuffer(QPainter& target, const QRect& rect, const QColor& fill, QImage& storage,
                         bool skipFill)
    : m_target(target), m_rect(rect), m_image(PreparedStorage(storage, rect.size())), m_painter(&m_image)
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
