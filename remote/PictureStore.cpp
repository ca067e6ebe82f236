#include "remote/PictureStore.h"

#include "project/PictureLoader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>

#include <sys/stat.h>

namespace {

const char kPicturePrefix[] = "/api/picture/";
// The PNGs kept; past this they are made again on request.
constexpr qint64 kMaxPngBytes = 64 * 1024 * 1024;
// Keys of files that have come and gone are forgotten past this many.
constexpr int kMaxEntries = 20000;

QImage WithTransparentCorner(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

} // namespace

QString CPictureStore::UrlOf(const QString& path, Use use)
{
    if (path.isEmpty())
        return QString();
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QString();
    QByteArray identity = path.toUtf8();
    identity += '|' + QByteArray::number(qint64(status.st_size)) + '|' +
                QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
                QByteArray::number(qint64(status.st_mtim.tv_nsec)) + '|' +
                QByteArray::number(quint64(status.st_ino)) + '|' + QByteArray::number(int(use));
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
    if (!m_entries.contains(key)) {
        if (m_entries.size() >= kMaxEntries) {
            m_entries.clear();
            m_png.clear();
            m_pngBytes = 0;
        }
        m_entries.insert(key, {path, 0, use});
    }
    return QLatin1String(kPicturePrefix) + key + QLatin1String(".png");
}

QString CPictureStore::UrlOfBuiltin(int resourceId, Use use)
{
    const QString key = QStringLiteral("builtin-%1-%2").arg(resourceId).arg(int(use));
    if (!m_entries.contains(key))
        m_entries.insert(key, {QString(), resourceId, use});
    return QLatin1String(kPicturePrefix) + key + QLatin1String(".png");
}

QByteArray CPictureStore::Png(const QString& key)
{
    if (const auto png = m_png.constFind(key); png != m_png.constEnd())
        return *png;
    const auto entry = m_entries.constFind(key);
    if (entry == m_entries.constEnd())
        return QByteArray();
    QImage image = entry->builtin ? LoadResourceBitmap(entry->builtin) : LoadPictureFile(entry->path).image;
    if (image.isNull())
        return QByteArray();
    if (entry->use == Use::Actor)
        image = WithTransparentCorner(image);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    if (m_pngBytes + png.size() > kMaxPngBytes) {
        m_png.clear();
        m_pngBytes = 0;
    }
    m_png.insert(key, png);
    m_pngBytes += png.size();
    return png;
}
