#include "model/Settings.h"

#include "model/NightWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>

namespace {

const char kSettingsFile[] = "/QuorvelMobile/QuorvelMobile.conf";
const char kSetAsideSuffix[] = ".bad";

// True when the file at path may be read as settings: it is missing, or a regular file within
// the limit. stat, not open: opening a FIFO would wait for a writer.
bool IsReadable(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return true;
    return S_ISREG(status.st_mode) && status.st_size <= kMaxSettingsFileSize;
}

// Renames what stands at path to the first free name beside it; empty when that failed.
QString SetAside(const QString& path)
{
    for (int n = 1; n < 100; ++n) {
        const QString target =
            path + QLatin1String(kSetAsideSuffix) + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        struct stat status = {};
        if (::lstat(QFile::encodeName(target).constData(), &status) == 0)
            continue;
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
            return target;
        return QString();
    }
    return QString();
}

void Report(const QString& line)
{
    std::fprintf(stderr, "QuorvelMobile: %s\n", qUtf8Printable(line));
}

// The settings of this run. A file that must not be read is set aside first; one that cannot
// be moved leaves the run with settings in memory only, said once.
QSettings OpenSettings()
{
    static std::atomic<bool> memoryOnly = false;
    const QString path = SettingsFilePath();
    if (!memoryOnly && !IsReadable(path)) {
        const QString target = SetAside(path);
        if (target.isEmpty()) {
            memoryOnly = true;
            Report(QCoreApplication::translate("Settings",
                                               "Die Einstellungsdatei %1 ist keine gewöhnliche Datei "
                                               "oder größer als 1 MiB und lässt sich nicht beiseite "
                                               "legen; es gelten die Voreinstellungen.")
                       .arg(path));
        } else {
            Report(QCoreApplication::translate("Settings",
                                               "Die Einstellungsdatei %1 ist keine gewöhnliche Datei "
                                               "oder größer als 1 MiB und liegt jetzt unter %2; es "
                                               "gelten die Voreinstellungen.")
                       .arg(path, target));
        }
    }
    if (memoryOnly)
        return QSettings(QString(), QSettings::IniFormat);
    return QSettings(path, QSettings::IniFormat);
}

bool ReadValue(QSettings& settings, const char* name, int limit, QString& into)
{
    const QVariant value = settings.value(name);
    // A value edited by hand with an unquoted comma is read by QSettings as a list, so it counts
    // as missing.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    // Counts UTF-16 units, and a text of exactly the limit still passes: 19 are accepted for an
    // address, 20 are not.
    if (text.size() > limit)
        return false;
    into = text;
    return true;
}

} // namespace

QString SettingsFilePath()
{
    // Where QSettings keeps the user's file of organisation and application "QuorvelMobile";
    // named here so it can be looked at before it is opened.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String(kSettingsFile);
}

void ReadGatewaySettings(QString& address, QString& systemList)
{
    QSettings settings = OpenSettings();
    if (ReadValue(settings, "systeme", kSystemListReadLimit, systemList))
        ReadValue(settings, "Q40ip", kAddressReadLimit, address);
}

void WriteGatewaySettings(const QString& address, const QString& systemList)
{
    QSettings settings = OpenSettings();
    settings.setValue("Q40ip", address);
    settings.setValue("systeme", systemList);
}

bool ReadFileNameSetting(QString& fileName)
{
    QSettings settings = OpenSettings();
    QString value;
    if (!ReadValue(settings, "filename", kFileNameReadLimit, value) || value.isEmpty())
        return false;
    fileName = value;
    return true;
}

void WriteFileNameSetting(const QString& fileName)
{
    QSettings settings = OpenSettings();
    settings.setValue("filename", fileName);
}

bool ReadFitPlanSetting()
{
    QSettings settings = OpenSettings();
    // The limit of 1 refuses longer texts, so "00" or "false" also gives true.
    QString value;
    // Anything but the "0" this program writes keeps the default.
    return !ReadValue(settings, "plananpassen", 1, value) || value != QLatin1String("0");
}

void WriteFitPlanSetting(bool fit)
{
    QSettings settings = OpenSettings();
    // Stored as text because ReadValue accepts nothing but strings.
    settings.setValue("plananpassen", fit ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray ReadWindowGeometrySetting()
{
    QSettings settings = OpenSettings();
    const QVariant value = settings.value("fenster");
    // A missing value has no type and a plain text has another one, so both give an empty array.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void WriteWindowGeometrySetting(const QByteArray& geometry)
{
    QSettings settings = OpenSettings();
    settings.setValue("fenster", geometry);
}

QString ReadLanguageSetting()
{
    // Read before the translators exist: a file that must be set aside is left to the first
    // read after them, so its message speaks the language chosen without it.
    if (!IsReadable(SettingsFilePath()))
        return QString();
    QSettings settings = OpenSettings();
    QString value;
    ReadValue(settings, "sprache", kLanguageReadLimit, value);
    return value;
}

int ReadIdleReturnSetting(bool kiosk)
{
    QSettings settings = OpenSettings();
    QString value;
    bool number = false;
    const int seconds = ReadValue(settings, "heimkehr", 8, value) ? value.trimmed().toInt(&number) : 0;
    if (!number || seconds < 0 || seconds > kMaxIdleReturnSeconds)
        return kiosk ? kKioskIdleReturnSeconds : 0;
    return seconds;
}

void WriteIdleReturnSetting(int seconds)
{
    QSettings settings = OpenSettings();
    settings.setValue("heimkehr", QString::number(seconds));
}

CNightWindow ReadNightSetting()
{
    QSettings settings = OpenSettings();
    QString value;
    CNightWindow night;
    if (ReadValue(settings, "nacht", 32, value))
        CNightWindow::Parse(value, night);
    return night;
}

void WriteNightSetting(const CNightWindow& night)
{
    QSettings settings = OpenSettings();
    // An empty value reads back as no night, as a missing one does.
    settings.setValue("nacht", night.Text());
}

QByteArray ReadBacklightSetting()
{
    QSettings settings = OpenSettings();
    QString value;
    return ReadValue(settings, "helligkeit", 16, value) ? value.toLatin1() : QByteArray();
}

void WriteBacklightSetting(const QByteArray& level)
{
    QSettings settings = OpenSettings();
    if (level.isEmpty())
        settings.remove("helligkeit");
    else
        settings.setValue("helligkeit", QString::fromLatin1(level));
}

bool ReadWebRemoteSetting()
{
    QSettings settings = OpenSettings();
    QString value;
    // Only the "1" this program writes switches it on: the remote listens on the network.
    return ReadValue(settings, "fernbedienung", 1, value) && value == QLatin1String("1");
}

void WriteWebRemoteSetting(bool on)
{
    QSettings settings = OpenSettings();
    settings.setValue("fernbedienung", on ? QStringLiteral("1") : QStringLiteral("0"));
}

int ReadWebRemotePortSetting()
{
    QSettings settings = OpenSettings();
    QString value;
    bool number = false;
    const int port = ReadValue(settings, "fernbedienungport", 5, value) ? value.trimmed().toInt(&number) : 0;
    return number && port >= 1 && port <= 65535 ? port : kDefaultWebRemotePort;
}

void WriteWebRemotePortSetting(int port)
{
    QSettings settings = OpenSettings();
    settings.setValue("fernbedienungport", QString::number(port));
}

QString WebRemoteDevicesPath()
{
    return QFileInfo(SettingsFilePath()).absolutePath() + QStringLiteral("/Fernbedienung-Geraete.json");
}
