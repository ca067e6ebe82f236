#include "app/ExampleCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The path with every existing part resolved (links, "..", doubled slashes); the parts that do
// not exist yet are kept as spelt.
QString ResolvedPath(const QString& path)
{
    QString rest;
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical =
        QFileInfo(existing.isEmpty() ? QStringLiteral("/") : existing).canonicalFilePath();
    return QDir::cleanPath(canonical + rest);
}

bool MakeCopy(const CExamplePlaces& places, QString& reason)
{
    if (!QFileInfo(places.m_installed).isFile()) {
        reason = QCoreApplication::translate("ExampleCopy", "Das Beispielhaus ist nicht installiert: %1")
                     .arg(places.m_installed);
        return false;
    }
    const QString folder = QFileInfo(places.m_copy).absolutePath();
    if (!QDir().mkpath(folder)) {
        reason =
            QCoreApplication::translate(
                "ExampleCopy", "Der Ordner für die Kopie des Beispielhauses kann nicht angelegt werden: %1")
                .arg(folder);
        return false;
    }
    QFile source(places.m_installed);
    // QFile::copy writes a temporary file beside the target and renames it, so a second program
    // starting at the same moment finds either no copy or a whole one.
    if (!source.copy(places.m_copy)) {
        if (QFileInfo(places.m_copy).isFile())
            return true;
        reason = QCoreApplication::translate("ExampleCopy",
                                             "Das Beispielhaus kann nicht nach %1 kopiert werden: %2")
                     .arg(places.m_copy, source.errorString());
        return false;
    }
    // The copy carries the installed file's mode, which may lack the owner's write permission.
    QFile::setPermissions(places.m_copy, QFile::permissions(places.m_copy) | QFileDevice::ReadOwner |
                                             QFileDevice::WriteOwner);
    return true;
}

} // namespace

CExamplePlaces InstalledExamplePlaces()
{
    return {QStringLiteral(QUORVEL_INSTALLED_EXAMPLE),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                QStringLiteral("/Beispielhaus.qvx"),
            QStringLiteral(QUORVEL_INSTALLED_DATA)};
}

bool IsInstalledExample(const QString& path, const CExamplePlaces& places)
{
    const QString installed = QFileInfo(places.m_installed).canonicalFilePath();
    return !installed.isEmpty() && QFileInfo(path).canonicalFilePath() == installed;
}

bool IsBelowInstalledData(const QString& path, const CExamplePlaces& places)
{
    const QString data = places.m_installedData.isEmpty() ? QFileInfo(places.m_installed).absolutePath()
                                                          : places.m_installedData;
    if (data.isEmpty() || path.isEmpty())
        return false;
    const QString folder = ResolvedPath(data);
    return ResolvedPath(path).startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

bool ResolveProjectArgument(const QString& requested, bool example, const CExamplePlaces& places,
                            QString& project, QString& note)
{
    note.clear();
    if (!example && !IsInstalledExample(requested, places)) {
        project = requested;
        return true;
    }
    project.clear();
    // An existing copy is the user's own by now and is opened as it is.
    if (!QFileInfo::exists(places.m_copy) && !MakeCopy(places, note))
        return false;
    project = places.m_copy;
    note = QCoreApplication::translate("ExampleCopy", "Das Beispielhaus wird als eigene Kopie geöffnet: %1")
               .arg(places.m_copy);
    return true;
}
