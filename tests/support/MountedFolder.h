#pragma once

#include <QString>

// A folder on a file system the test mounts itself: a small tmpfs, to run out of space, or a
// read-only bind mount of another folder. Mounting needs root; Mounted() says whether it
// worked, and Reason() why not, so the test can skip with a visible message.
class CMountedFolder
{
public:
    static CMountedFolder SmallTmpfs(const QString& path, int kibibytes);
    static CMountedFolder ReadOnlyView(const QString& source, const QString& path);
    CMountedFolder(CMountedFolder&& other) noexcept;
    ~CMountedFolder();

    bool Mounted() const { return m_mounted; }
    QString Reason() const { return m_reason; }
    const QString& Path() const { return m_path; }

private:
    explicit CMountedFolder(const QString& path) : m_path(path) {}

    QString m_path;
    bool m_mounted = false;
    QString m_reason;
};

// Fills the file system that holds folder with a file of its own until no more than
// freeBytes remain; returns the filler's path (empty when that failed).
QString FillFileSystem(const QString& folder, qint64 freeBytes);
// Bytes still free for writing in the file system that holds folder.
qint64 FreeBytes(const QString& folder);
