/*
 * Mounts and later detaches file systems for tests, and measures and fills free space. Both
 * factories build a folder object, create its directory and attempt the mount; failure comes back
 * as an object with a reason rather than an exception. The mounted flag alone decides whether the
 * destructor unmounts, so it may be true only while this object owns a live mount.
 */
#include "tests/support/MountedFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString Why(const char* what)
{
    return QStringLiteral("%1 failed: %2")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

CMountedFolder CMountedFolder::SmallTmpfs(const QString& path, int kibibytes)
{
    CMountedFolder folder(path);
    QDir().mkpath(path);
    if (geteuid() != 0) {
        folder.m_reason = QStringLiteral("mounting a small tmpfs needs root");
        return folder;
    }
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
    if (mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
        folder.m_reason = Why("mounting a tmpfs");
        return folder;
    }
    folder.m_mounted = true;
    return folder;
}

CMountedFolder CMountedFolder::ReadOnlyView(const QString& source, const QString& path)
{
    CMountedFolder folder(path);
    QDir().mkpath(path);
    if (geteuid() != 0) {
        folder.m_reason = QStringLiteral("a read-only bind mount needs root");
        return folder;
    }
    const QByteArray target = QFile::encodeName(path);
    if (mount(QFile::encodeName(source).constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0) {
        folder.m_reason = Why("bind-mounting the folder");
        return folder;
    }
    folder.m_mounted = true;
    // A bind mount takes the read-only flag only on a remount.
    if (mount(nullptr, target.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        // The reason is taken before umount2, which may change errno; clearing the flag afterwards
        // keeps the destructor from detaching a second time.
        folder.m_reason = Why("remounting the folder read-only");
        umount2(target.constData(), MNT_DETACH);
        folder.m_mounted = false;
    }
    return folder;
}

// Passes the duty to unmount to the new object: clearing the source's flag keeps its destructor
// from detaching a mount still in use.
CMountedFolder::CMountedFolder(CMountedFolder&& other) noexcept
    : m_path(other.m_path), m_mounted(other.m_mounted), m_reason(other.m_reason)
{
    other.m_mounted = false;
}

CMountedFolder::~CMountedFolder()
{
    // A lazy detach works even while a file below the path is still open.
    if (m_mounted)
        umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

qint64 FreeBytes(const QString& folder)
{
    struct statvfs info
    {
    };
    if (statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

QString FillFileSystem(const QString& folder, qint64 freeBytes)
{
    const QString path = folder + QStringLiteral("/filler");
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return {};
    // Take everything, then give back what should stay free: the file system counts in
    // blocks, so this is the one way to land on an exact amount.
    static const char block[4096] = {};
    qint64 size = 0;
    for (;;) {
        const ssize_t written = ::write(fd, block, sizeof block);
        if (written <= 0)
            break;
        size += written;
    }
    // Blocks are freed only whole: with 65536 bytes written, 4096-byte blocks and freeBytes 5000,
    // the file shrinks to 60536, still holds 15 blocks and leaves 4096 free. A request above size
    // empties the file instead of going negative.
    const bool ok = ftruncate(fd, std::max<qint64>(0, size - freeBytes)) == 0 && fsync(fd) == 0;
    ::close(fd);
    return ok ? path : QString();
}
