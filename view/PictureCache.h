#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

// What the plan draws again and again, prepared once: each picture with its transparent colour
// turned into alpha (and scaled with the plan), and each name label. (The backgrounds are
// prepared by CPlanBackgrounds.)
// Pictures are known by their cache key, which changes whenever a picture is decoded again,
// so an entry never shows stale pixels. Entries that a paint did not use are dropped once
// they outnumber the used ones, so replaced pictures do not pile up.
class CPictureCache
{
public:
    // A keyed picture with its fully transparent border cut away: only what shows is blended,
    // at offset (view pixels) from where the whole picture would be drawn.
    struct CKeyed
    {
        QImage image;
        QPointF offset;
    };

    // The images returned stay valid until the next call.

    // The top-left clip of picture (only the clip is ever drawn) with every pixel of the
    // colour of its pixel (0, 0) made transparent, scaled to size (view pixels; empty: the
    // clip's own size). A null picture gives a null image.
    const CKeyed& KeyedPicture(const QImage& picture, const QSize& clip, const QSize& size = QSize(),
                               qreal pixelRatio = 1);

    // A name label: the text in font, "&" marking a mnemonic, on an opaque fill exactly as wide
    // as the text measures and at least minHeight high. A text wider than maxWidth is elided
    // with "…". Its size (deviceIndependentSize) is the label's box. Null for an empty name.
    const QImage& Label(const QString& name, const QFont& font, const QColor& fill, int maxWidth,
                        int minHeight, qreal pixelRatio = 1);

    // Ends one paint: forgets what has not been used for a while.
    void EndPaint();

private:
    struct CEntry
    {
        QSize size;
        QSize scaled;
        QImage image;
        quint64 lastUse = 0;
    };

    struct CKeyedEntry
    {
        QSize size;
        QSize scaled;
        CKeyed keyed;
        quint64 lastUse = 0;
    };

    template <typename Entries> void Prune(Entries& entries, qsizetype spare);

    QHash<qint64, CKeyedEntry> m_pictures;
    QHash<QString, CEntry> m_labels;
    QFont m_labelFont;
    QColor m_labelFill;
    qreal m_labelPixelRatio = 1;
    QSize m_labelLimits;
    quint64 m_paint = 1;
};

// Flags of the label text: left-aligned, top, one line per line break, no word wrap, "&"
// underlines the next character and "&&" draws one.
constexpr int kLabelTextFlags = int(Qt::AlignLeft) | int(Qt::AlignTop) | int(Qt::TextShowMnemonic);
