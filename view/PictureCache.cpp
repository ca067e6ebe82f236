#include "view/PictureCache.h"

#include "view/BackBuffer.h"

#include <QPainter>

namespace {

// How many entries a paint did not use may stay, beyond as many as it used. Scaled
// backgrounds are screen-sized, so only a few stay for switching back and forth.
constexpr qsizetype kSparePictures = 32;
constexpr qsizetype kSpareBackgrounds = 2;

const QImage& NullImage()
{
    static const QImage kNull;
    return kNull;
}

QImage MakeKeyed(const QImage& picture, const QSize& clip)
{
    const QRect area = QRect(QPoint(0, 0), clip).intersected(picture.rect());
    QImage keyed = picture.copy(area).convertToFormat(QImage::Format_ARGB32);
    // The colour key compares colours only, as the picture's alpha (if any) is not drawn.
    const QRgb key = picture.pixel(0, 0) & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            line[x] = (line[x] & RGB_MASK) == key ? 0 : (line[x] | ~RGB_MASK);
    }
    // Every pixel is now either fully transparent (zero) or opaque, which is valid
    // premultiplied data: the fast blending path needs no conversion.
    keyed.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return keyed;
}

QImage MakeLabel(const QString& name, const QSize& size, const QFont& font, const QColor& fill,
                 qreal pixelRatio)
{
    const QRect box(QPoint(0, 0), size);
    QImage probe(1, 1, QImage::Format_RGB32);
    QRect text;
    {
        QPainter painter(&probe);
        painter.setFont(font);
        text = painter.boundingRect(box, kLabelTextFlags, name).intersected(box);
    }
    if (text.isEmpty())
        return QImage();
    // The label is drawn at the rectangle's corner, so it starts there.
    text = QRect(QPoint(0, 0), text.bottomRight());
    QImage label(DevicePixels(text.size(), pixelRatio), QImage::Format_RGB32);
    label.setDevicePixelRatio(pixelRatio);
    label.fill(fill);
    QPainter painter(&label);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.translate(-text.topLeft());
    painter.drawText(box, kLabelTextFlags, name);
    return label;
}

} // namespace

const QImage& CPictureCache::ScaledBackground(const QImage& background, const QSize& size, qreal pixelRatio)
{
    if (background.isNull() || size.isEmpty())
        return NullImage();
    const QSize pixels = DevicePixels(size, pixelRatio);
    CEntry& entry = m_backgrounds[background.cacheKey()];
    if (entry.image.isNull() || entry.size != pixels || entry.image.devicePixelRatio() != pixelRatio) {
        const QImage::Format format =
            background.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        entry.image = background.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(format);
        entry.image.setDevicePixelRatio(pixelRatio);
        entry.size = pixels;
    }
    entry.lastUse = m_paint;
    return entry.image;
}

const QImage& CPictureCache::KeyedPicture(const QImage& picture, const QSize& clip)
{
    if (picture.isNull() || clip.isEmpty())
        return NullImage();
    CEntry& entry = m_pictures[picture.cacheKey()];
    if (entry.image.isNull() || entry.size != clip) {
        entry.image = MakeKeyed(picture, clip);
        entry.size = clip;
    }
    entry.lastUse = m_paint;
    return entry.image;
}

const QImage& CPictureCache::Label(const QString& name, const QSize& size, const QFont& font,
                                   const QColor& fill, qreal pixelRatio)
{
    if (name.isEmpty() || size.isEmpty())
        return NullImage();
    if (font != m_labelFont || fill != m_labelFill || pixelRatio != m_labelPixelRatio) {
        m_labels.clear();
        m_labelFont = font;
        m_labelFill = fill;
        m_labelPixelRatio = pixelRatio;
    }
    CEntry& entry = m_labels[name];
    if (entry.size != size) {
        entry.image = MakeLabel(name, size, font, fill, pixelRatio);
        entry.size = size;
    }
    entry.lastUse = m_paint;
    return entry.image;
}

template <typename Key> void CPictureCache::Prune(QHash<Key, CEntry>& entries, qsizetype spare)
{
    qsizetype used = 0;
    for (const CEntry& entry : entries)
        used += entry.lastUse == m_paint ? 1 : 0;
    if (entries.size() - used <= used + spare)
        return;
    for (auto it = entries.begin(); it != entries.end();)
        it = it->lastUse == m_paint ? std::next(it) : entries.erase(it);
}

void CPictureCache::EndPaint()
{
    Prune(m_backgrounds, kSpareBackgrounds);
    Prune(m_pictures, kSparePictures);
    Prune(m_labels, kSparePictures);
    ++m_paint;
}
