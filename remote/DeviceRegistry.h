#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The devices paired with the remote. A device proves itself with its token, a random secret
// the browser keeps in a cookie; the registry keeps only the token's SHA-256, with the name the
// device gave and when it was paired and last seen, in a file only the user may read. Nobody
// who reads the file, or this process's memory of it, can act as a paired device.
struct CPairedDevice
{
    QString id; // names the device in the dialog and the log; not a secret
    QString name;
    QByteArray tokenHash; // hex SHA-256 of the token
    QDateTime paired;
    QDateTime lastSeen;
};

class CDeviceRegistry
{
public:
    // Reads the devices from path; a missing or unreadable file is an empty registry.
    explicit CDeviceRegistry(QString path);

    // A new device with a fresh token (256 bits from the system's generator), stored at once.
    // Returns the token, the only time it exists outside the browser; empty when the registry
    // is full or cannot be written.
    QByteArray Pair(const QString& name, QString* id = nullptr);
    // The device the token belongs to, its last-seen time brought up to date; empty when none.
    QString Verify(const QByteArray& token);
    bool Revoke(const QString& id);
    const std::vector<CPairedDevice>& Devices() const { return m_devices; }
    // Writes last-seen times that changed since the last write.
    void Flush();

    static QByteArray HashOf(const QByteArray& token);

private:
    void Load();
    bool Save();

    QString m_path;
    std::vector<CPairedDevice> m_devices;
    bool m_dirty = false;
    QDateTime m_lastWrite;
};
