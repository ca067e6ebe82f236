#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The pictures the browsers load, as PNG. Each picture has a key made from the file's identity
// (its path, size, modification time and inode), so a changed file gets a new key and the
// browsers' caches never show an old picture; the key is also the ETag. The PNG is made on the
// first request, through the picture loader's own decoding, and kept.
class CPictureStore
{
public:
    enum class Use
    {
        Actor,      // the colour of its top-left pixel is transparent, as on the plan
        Background, // opaque
    };

    // The URL of a picture file; empty when the file cannot be looked at.
    QString UrlOf(const QString& path, Use use);
    // The URL of a built-in bitmap by resource number.
    QString UrlOfBuiltin(int resourceId, Use use = Use::Actor);

    // The PNG of the key in a URL's last part ("<key>.png"); empty when the key is unknown or
    // the picture does not decode.
    QByteArray Png(const QString& key);

private:
    struct CEntry
    {
        QString path;
        int builtin = 0;
        Use use = Use::Actor;
    };
    QHash<QString, CEntry> m_entries;
    QHash<QString, QByteArray> m_png;
    qint64 m_pngBytes = 0;
};
