#include "platform/Backlight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool WriteValue(const QString& path, const QByteArray& value)
{
    // A sysfs attribute takes one write; no temporary file and no rename.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(value + '\n') == value.size() + 1;
}

} // namespace

CBacklight::CBacklight(const QString& folder) : m_folder(folder) {}

CBacklight::~CBacklight()
{
    Restore();
}

QString CBacklight::FindBrightness() const
{
    const QDir folder(m_folder);
    const QStringList devices = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& device : devices) {
        const QString path = folder.filePath(device + QStringLiteral("/brightness"));
        const QFileInfo info(path);
        if (info.isFile() && info.isWritable() && info.isReadable())
            return path;
    }
    return QString();
}

namespace {

// The brightness as the kernel shows it, or an empty text.
QByteArray ReadLevel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray level = file.read(32).trimmed();
    bool number = false;
    return level.toInt(&number) >= 0 && number ? level : QByteArray();
}

} // namespace

bool CBacklight::TurnDown()
{
    if (IsDown())
        return true;
    // Looked up each night: a panel's backlight may appear after the program started.
    m_file = FindBrightness();
    if (m_file.isEmpty())
        return false;
    const QByteArray level = ReadLevel(m_file);
    if (level.isEmpty() || level == "0")
        return false;
    if (!WriteValue(m_file, "0"))
        return false;
    m_saved = level;
    return true;
}

void CBacklight::Restore()
{
    if (!IsDown())
        return;
    WriteValue(m_file, m_saved);
    m_saved.clear();
}

void CBacklight::Recover(const QByteArray& level)
{
    bool number = false;
    if (IsDown() || level.toInt(&number) <= 0 || !number)
        return;
    const QString file = FindBrightness();
    if (!file.isEmpty() && ReadLevel(file) == "0")
        WriteValue(file, level);
}
