#include "project/ActorStateFile.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char kHeader[] = "QuorvelMobile actor states 1";
const char kEnd[] = "end";
const char kConfirmed[] = "confirmed";
const char kReachable[] = "reachable";
constexpr int kEntryFields = 9;
// No clock reading of this program comes near it; a larger time is not one it wrote.
constexpr qint64 kLatestTime = qint64(1) << 50;

// A whole decimal number in [0, max], digits only (no sign, no blank, no leading "+").
bool ReadNumber(const QByteArray& text, qint64 max, qint64& value)
{
    if (text.isEmpty() || text.size() > 16)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= max;
}

bool ReadEntry(const QByteArray& line, CActorKey& key, CRememberedState& entry)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != kEntryFields || fields[0].size() > 3 * kMaxStateGatewayLength)
        return false;
    const QByteArray gateway = QByteArray::fromPercentEncoding(fields[0]);
    // The encoding leaves nothing to decode twice and no blank in the field.
    if (gateway.toPercentEncoding() != fields[0])
        return false;
    key.ip = QString::fromUtf8(gateway);
    if (key.ip.toUtf8() != gateway || key.ip.size() > kMaxStateGatewayLength)
        return false;
    qint64 numbers[8] = {};
    const qint64 limits[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 255};
    for (int i = 0; i < 5; ++i) {
        if (!ReadNumber(fields[1 + i], limits[i], numbers[i]))
            return false;
    }
    if (!ReadNumber(fields[7], kLatestTime, numbers[5]) || !ReadNumber(fields[8], kLatestTime, numbers[6]))
        return false;
    key.system = uint16_t(numbers[0]);
    key.houseCode = uint16_t(numbers[1]);
    key.houseCode2 = uint16_t(numbers[2]);
    key.address = uint16_t(numbers[3]);
    entry.value = int(numbers[4]);
    if (fields[6] == kConfirmed)
        entry.state = ActorState::Confirmed;
    else if (fields[6] == kReachable)
        entry.state = ActorState::Reachable;
    else
        return false;
    entry.commandedAt = numbers[5];
    entry.updatedAt = numbers[6];
    // A confirmed entry was commanded, and nothing is commanded after it was last heard of.
    if ((entry.state == ActorState::Confirmed && !entry.IsCommanded()) || entry.commandedAt > entry.updatedAt)
        return false;
    return true;
}

} // namespace

bool ParseActorStates(const QByteArray& bytes, CActorStates& entries, QString& reason)
{
    if (bytes.size() > kMaxStateFileSize) {
        reason = QCoreApplication::translate("CActorStateFile", "größer als %1 Bytes").arg(kMaxStateFileSize);
        return false;
    }
    if (!bytes.endsWith('\n')) {
        reason = QCoreApplication::translate("CActorStateFile", "unvollständig");
        return false;
    }
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    if (lines.isEmpty() || lines.front() != kHeader) {
        reason = QCoreApplication::translate("CActorStateFile", "keine Zustandsdatei dieses Programms");
        return false;
    }
    CActorStates read;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.startsWith(QByteArray(kEnd) + ' ')) {
            qint64 count = 0;
            if (i != lines.size() - 1 || !ReadNumber(line.mid(4), kMaxRememberedActors, count) ||
                count != qint64(read.size())) {
                reason = QCoreApplication::translate("CActorStateFile",
                                                     "Zeile %1: die Zahl der Einträge stimmt nicht")
                             .arg(i + 1);
                return false;
            }
            entries = std::move(read);
            return true;
        }
        CActorKey key;
        CRememberedState entry;
        if (!ReadEntry(line, key, entry) || read.count(key) || read.size() >= size_t(kMaxRememberedActors)) {
            reason =
                QCoreApplication::translate("CActorStateFile", "Zeile %1 ist kein Aktorzustand").arg(i + 1);
            return false;
        }
        read.emplace(std::move(key), entry);
    }
    reason = QCoreApplication::translate("CActorStateFile", "unvollständig");
    return false;
}

QByteArray FormatActorStates(const CActorStates& entries)
{
    std::vector<const CActorStates::value_type*> kept;
    for (const auto& item : entries) {
        if (item.first.ip.size() <= kMaxStateGatewayLength)
            kept.push_back(&item);
    }
    if (kept.size() > size_t(kMaxRememberedActors)) {
        std::stable_sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) {
            return a->second.updatedAt > b->second.updatedAt;
        });
        kept.resize(kMaxRememberedActors);
        std::sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    }
    QByteArray bytes = QByteArray(kHeader) + '\n';
    for (const auto* item : kept) {
        const CActorKey& key = item->first;
        const CRememberedState& entry = item->second;
        bytes += key.ip.toUtf8().toPercentEncoding();
        for (qint64 number : {qint64(key.system), qint64(key.houseCode), qint64(key.houseCode2),
                              qint64(key.address), qint64(entry.value)})
            bytes += ' ' + QByteArray::number(number);
        bytes += ' ';
        bytes += entry.state == ActorState::Confirmed ? kConfirmed : kReachable;
        bytes +=
            ' ' + QByteArray::number(entry.commandedAt) + ' ' + QByteArray::number(entry.updatedAt) + '\n';
    }
    bytes += QByteArray(kEnd) + ' ' + QByteArray::number(qint64(kept.size())) + '\n';
    return bytes;
}

QString StateFolder()
{
    QString base = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/QuorvelMobile");
}

QString ActorStateFilePath()
{
    return StateFolder() + QStringLiteral("/actor-states");
}

bool ReadActorStateFile(const QString& path, CActorStates& entries, bool report)
{
    QByteArray bytes;
    QString reason;
    switch (ReadRegularFile(path, kMaxStateFileSize, bytes)) {
    case FileRead::Missing:
        return false;
    case FileRead::Unreadable:
        reason = QCoreApplication::translate("CActorStateFile", "nicht lesbar");
        break;
    case FileRead::TooLarge:
        reason = QCoreApplication::translate("CActorStateFile", "größer als %1 Bytes").arg(kMaxStateFileSize);
        break;
    case FileRead::Done:
        if (ParseActorStates(bytes, entries, reason))
            return true;
        break;
    }
    if (!report)
        return false;
    const QString line = QCoreApplication::translate("CActorStateFile", "Zustandsdatei %1 nicht beachtet: %2")
                             .arg(QDir::toNativeSeparators(path), reason);
    std::fprintf(stderr, "QuorvelMobile: %s\n", qUtf8Printable(line));
    return false;
}

bool WriteActorStateFile(const QString& path, const CActorStates& entries)
{
    const QString folder = QFileInfo(path).absolutePath();
    // A folder made here is the user's alone: what was switched when tells who was at home.
    if (!QDir().exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = FormatActorStates(entries);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
