#include "remote/DeviceRegistry.h"

#include "remote/RemoteLimits.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

constexpr int kTokenWords = 8; // 8 x 32 bits
// Last-seen times are written at most this often; a crash loses at most that much of them.
constexpr qint64 kLastSeenWriteSeconds = 60;
constexpr qint64 kMaxRegistryFileBytes = 1024 * 1024;

QByteArray RandomHex(int words)
{
    QByteArray raw(words * int(sizeof(quint32)), Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), words);
    return raw.toHex();
}

} // namespace

CDeviceRegistry::CDeviceRegistry(QString path) : m_path(std::move(path))
{
    Load();
}

QByteArray CDeviceRegistry::HashOf(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

void CDeviceRegistry::Load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRegistryFileBytes)
        return;
    const QJsonArray devices = QJsonDocument::fromJson(file.readAll()).object().value("devices").toArray();
    for (const QJsonValue& value : devices) {
        const QJsonObject object = value.toObject();
        CPairedDevice device;
        device.id = object.value("id").toString();
        device.name = object.value("name").toString().left(kMaxDeviceNameLength);
        device.tokenHash = object.value("tokenHash").toString().toLatin1();
        device.paired = QDateTime::fromString(object.value("paired").toString(), Qt::ISODate);
        device.lastSeen = QDateTime::fromString(object.value("lastSeen").toString(), Qt::ISODate);
        if (device.id.isEmpty() || device.tokenHash.size() != 64 ||
            int(m_devices.size()) >= kMaxPairedDevices)
            continue;
        m_devices.push_back(device);
    }
}

bool CDeviceRegistry::Save()
{
    QJsonArray devices;
    for (const CPairedDevice& device : m_devices) {
        devices.append(QJsonObject{{"id", device.id},
                                   {"name", device.name},
                                   {"tokenHash", QString::fromLatin1(device.tokenHash)},
                                   {"paired", device.paired.toString(Qt::ISODate)},
                                   {"lastSeen", device.lastSeen.toString(Qt::ISODate)}});
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file is made user-only before any byte of it is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject{{"devices", devices}}).toJson());
    if (!file.commit())
        return false;
    m_dirty = false;
    m_lastWrite = QDateTime::currentDateTimeUtc();
    return true;
}

QByteArray CDeviceRegistry::Pair(const QString& name, QString* id)
{
    if (int(m_devices.size()) >= kMaxPairedDevices)
        return QByteArray();
    CPairedDevice device;
    device.id = QString::fromLatin1(RandomHex(2));
    device.name = name.left(kMaxDeviceNameLength);
    const QByteArray token = RandomHex(kTokenWords);
    device.tokenHash = HashOf(token);
    device.paired = device.lastSeen = QDateTime::currentDateTimeUtc();
    m_devices.push_back(device);
    if (!Save()) {
        m_devices.pop_back();
        return QByteArray();
    }
    if (id)
        *id = device.id;
    return token;
}

QString CDeviceRegistry::Verify(const QByteArray& token)
{
    if (token.size() != kTokenWords * 8)
        return QString();
    const QByteArray hash = HashOf(token);
    for (CPairedDevice& device : m_devices) {
        if (device.tokenHash != hash)
            continue;
        device.lastSeen = QDateTime::currentDateTimeUtc();
        m_dirty = true;
        if (!m_lastWrite.isValid() || m_lastWrite.secsTo(device.lastSeen) >= kLastSeenWriteSeconds)
            Save();
        return device.id;
    }
    return QString();
}

bool CDeviceRegistry::Revoke(const QString& id)
{
    const auto before = m_devices.size();
    std::erase_if(m_devices, [&](const CPairedDevice& device) { return device.id == id; });
    if (m_devices.size() == before)
        return false;
    Save();
    return true;
}

void CDeviceRegistry::Flush()
{
    if (m_dirty)
        Save();
}
