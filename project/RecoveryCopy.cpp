#include "project/RecoveryCopy.h"

#include "platform/RegularFile.h"
#include "project/ActorStateFile.h"
#include "project/ProjectFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString RecoveryFolder()
{
    return StateFolder() + QStringLiteral("/recovery");
}

QString RecoveryCopyPath(const QString& projectPath)
{
    // One name per project, whatever characters its path holds; a project without a file has
    // the digest of the empty path.
    const QString absolute = projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex();
    return RecoveryFolder() + QLatin1Char('/') + QString::fromLatin1(digest.left(32)) +
           QStringLiteral(".qvx");
}

std::optional<CRecoveryCopy> FindRecoveryCopy(const QString& projectPath)
{
    const QFileInfo copy(RecoveryCopyPath(projectPath));
    if (!copy.isFile())
        return std::nullopt;
    const QFileInfo project(projectPath);
    if (!projectPath.isEmpty() && project.exists() && project.lastModified() >= copy.lastModified())
        return std::nullopt;
    return CRecoveryCopy{copy.absoluteFilePath(), copy.lastModified()};
}

bool WriteRecoveryCopy(const QString& projectPath, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    const QString folder = RecoveryFolder();
    if (!QDir().exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        // A project names the rooms of a home and where its pictures lie: the user's alone.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QSaveFile file(RecoveryCopyPath(projectPath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void RemoveRecoveryCopy(const QString& projectPath)
{
    QFile::remove(RecoveryCopyPath(projectPath));
}

bool ReadRecoveryCopy(const QString& copyPath, QByteArray& bytes)
{
    return ReadRegularFile(copyPath, kMaxProjectFileSize, bytes) == FileRead::Done && !bytes.isEmpty();
}
