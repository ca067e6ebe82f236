#include "view/PictureCache.h"

#include "view/BackBuffer.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// How many entries a paint did not use may stay, beyond as many as it used.
constexpr qsizetype kSparePictures = 32;

const QImage& NullImage()
{
    // Static, because the callers return this by reference.
    static const QImage kNull;
    return kNull;
}

const CPictureCache::CKeyed& NullKeyed()
{
    static const CPictureCache::CKeyed kNull;
    return kNull;
}

// The keyed picture without the rows and columns that are wholly transparent.
CPictureCache::CKeyed Trimmed(const QImage& keyed)
{
    // The bounds start inside out, so right is still -1 after the scan when no pixel shows.
    // Visible pixels in columns 4 to 27 and rows 2 to 30 give a 24 x 29 image, with offset (4, 2)
    // at pixel ratio 1 and (2, 1) at ratio 2.
    int left = keyed.width();
    int right = -1;
    int top = keyed.height();
    int bottom = -1;
    for (int y = 0; y < keyed.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(keyed.constScanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const QRect shown(QPoint(left, top), QPoint(right, bottom));
    QImage image = shown == keyed.rect() ? keyed : keyed.copy(shown);
    image.setDevicePixelRatio(keyed.devicePixelRatio());
    return {image, QPointF(shown.topLeft()) / keyed.devicePixelRatio()};
}

// Keying comes before scaling: smooth scaling mixes neighbouring colours, and an exact comparison
// with the key would then miss the blended edges.
QImage MakeKeyed(const QImage& picture, const QSize& clip, const QSize& pixels, qreal pixelRatio)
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
    // With a clip 32 wide and 64 pixels wanted, a picture only 20 wide becomes 20 * 64 / 32 = 40
    // wide. A null or empty image is left unscaled.
    if (keyed.size() != pixels && !pixels.isEmpty() && !keyed.isNull()) {
        // Scaled by the same factor as the clip, so a smaller picture stays smaller.
        const QSize target(qMax(1, keyed.width() * pixels.width() / clip.width()),
                           qMax(1, keyed.height() * pixels.height() / clip.height()));
        keyed = keyed.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    keyed.setDevicePixelRatio(pixelRatio);
    return keyed;
}

QImage MakeLabel(const QString& name, const QFont& font, const QColor& fill, int maxWidth, int minHeight,
                 qreal pixelRatio)
{
    // Measuring against an image with the label's own pixel ratio keeps the metrics in step with
    // the painter that draws the text below.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDevicePixelRatio(pixelRatio);
    const QFontMetrics metrics(font, &probe);
    QString text = name;
    QSize size = metrics.size(kLabelTextFlags, text);
    if (size.width() > maxWidth) {
        text = metrics.elidedText(text, Qt::ElideRight, maxWidth, kLabelTextFlags);
        // The elided text is usually narrower than maxWidth, and the label has to be as wide as
        // the text it shows.
        size = metrics.size(kLabelTextFlags, text);
    }
    if (size.isEmpty())
        return QImage();
    size.setHeight(qMax(size.height(), minHeight));
    QImage label(DevicePixels(size, pixelRatio), QImage::Format_RGB32);
    label.setDevicePixelRatio(pixelRatio);
    label.fill(fill);
    QPainter painter(&label);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), kLabelTextFlags, text);
    return label;
}

} // namespace

const CPictureCache::CKeyed& CPictureCache::KeyedPicture(const QImage& picture, const QSize& clip,
                                                         const QSize& size, qreal pixelRatio)
{
    if (picture.isNull() || clip.isEmpty())
        return NullKeyed();
    const QSize pixels = DevicePixels(size.isEmpty() ? clip : size, pixelRatio);
    CKeyedEntry& entry = m_pictures[picture.cacheKey()];
    // A lastUse of 0 marks an entry just created by the lookup, as m_paint starts at 1. A null
    // image can't serve as that mark: a picture that is wholly transparent is validly stored as
    // one.
    if (entry.lastUse == 0 || entry.size != clip || entry.scaled != pixels) {
        entry.keyed = Trimmed(MakeKeyed(picture, clip, pixels, pixelRatio));
        entry.size = clip;
        entry.scaled = pixels;
    }
    entry.lastUse = m_paint;
    return entry.keyed;
}

const QImage& CPictureCache::Label(const QString& name, const QFont& font, const QColor& fill, int maxWidth,
                                   int minHeight, qreal pixelRatio)
{
    if (name.isEmpty())
        return NullImage();
    const QSize limits(maxWidth, minHeight);
    // Labels are keyed by name alone, so a change in anything else that shapes them makes the
    // whole hash stale.
    if (font != m_labelFont || fill != m_labelFill || pixelRatio != m_labelPixelRatio ||
        limits != m_labelLimits) {
        m_labels.clear();
        m_labelFont = font;
        m_labelFill = fill;
        m_labelPixelRatio = pixelRatio;
        m_labelLimits = limits;
    }
    auto found = m_labels.find(name);
    // A null result is stored too, so a label with nothing to draw is not measured again while its
    // entry lasts.
    if (found == m_labels.end())
        found = m_labels.insert(
            name, CEntry{QSize(), QSize(), MakeLabel(name, font, fill, maxWidth, minHeight, pixelRatio)});
    CEntry& entry = *found;
    entry.lastUse = m_paint;
    return entry.image;
}

template <typename Entries> void CPictureCache::Prune(Entries& entries, qsizetype spare)
{
    qsizetype used = 0;
    for (const auto& entry : entries)
        used += entry.lastUse == m_paint ? 1 : 0;
    // Unused entries may number up to those used plus spare. With 5 used and 32 spare, 37 unused
    // ones stay; at 38 all the unused go at once, not just the excess.
    if (entries.size() - used <= used + spare)
        return;
    for (auto it = entries.begin(); it != entries.end();)
        it = it->lastUse == m_paint ? std::next(it) : entries.erase(it);
}

void CPictureCache::EndPaint()
{
    Prune(m_pictures, kSparePictures);
    Prune(m_labels, kSparePictures);
    ++m_paint;
}
