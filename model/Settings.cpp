#include "model/Settings.h"

#include "model/NightWindow.h"

#include <QSettings>

namespace {

const char kOrganisation[] = "QuorvelMobile";
const char kApplication[] = "QuorvelMobile";

QSettings OpenSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
}

bool ReadValue(QSettings& settings, const char* name, int limit, QString& into)
{
    const QVariant value = settings.value(name);
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    if (text.size() > limit)
        return false;
    into = text;
    return true;
}

} // namespace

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
    QString value;
    // Anything but the "0" this program writes keeps the default.
    return !ReadValue(settings, "plananpassen", 1, value) || value != QLatin1String("0");
}

void WriteFitPlanSetting(bool fit)
{
    QSettings settings = OpenSettings();
    settings.setValue("plananpassen", fit ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray ReadWindowGeometrySetting()
{
    QSettings settings = OpenSettings();
    const QVariant value = settings.value("fenster");
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void WriteWindowGeometrySetting(const QByteArray& geometry)
{
    QSettings settings = OpenSettings();
    settings.setValue("fenster", geometry);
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
