#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Recovery copies of unsaved designer work: one per project file (and one for a project that
// has no file yet), in the state folder beside the remembered actor states, each holding the
// document byte for byte as "Speichern" would write it. A copy is never written over its
// project; the user is offered it at the next start.
QString RecoveryFolder();
// Where the copy of the project at projectPath goes; the name is a digest of the path.
QString RecoveryCopyPath(const QString& projectPath);

struct CRecoveryCopy
{
    QString path;
    QDateTime written;
};

// The copy of projectPath, when there is one written after the project file was last
// changed (or the project file is gone, or it never had one).
std::optional<CRecoveryCopy> FindRecoveryCopy(const QString& projectPath);
// Atomically, so a copy on disk is always whole: the previous one, or this one.
bool WriteRecoveryCopy(const QString& projectPath, const QByteArray& bytes);
void RemoveRecoveryCopy(const QString& projectPath);
// The bytes of a copy, within the limits of a project file; false when it cannot be read.
bool ReadRecoveryCopy(const QString& copyPath, QByteArray& bytes);
