#include "remote/Hub.h"

#include "gateway/Handshake.h"
#include "gateway/Reconnect.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "remote/PairChannel.h"
#include "remote/RemoteLimits.h"
#include "remote/RemoteLog.h"
#include "remote/WebRemote.h"

#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The designer's save writes a temporary file and renames it (a change of the folder); another
// editor may write the file in place (a change of the file). The events of one save come
// within this.
constexpr int kReloadDelayMs = 300;
} // namespace

CHub::CHub(CHouseModel& model, COptions options, QObject* parent)
    : QObject(parent), m_model(model), m_options(std::move(options)),
      m_document(std::make_unique<CProjectDocument>(model))
{
    m_reloadDelay.setSingleShot(true);
    m_reloadDelay.setInterval(kReloadDelayMs);
    connect(&m_reloadDelay, &QTimer::timeout, this, [this] { LoadProject(false); });
}

CHub::~CHub()
{
    Stop();
}

bool CHub::Start()
{
    m_model.m_connected = false;
    LoadProject(true);

    CModelEvents& events = m_model.m_events;
    m_worker = std::make_unique<CSendWorker>(m_model, [&events] { events.PostStatesChanged(); });
    m_worker->Start();

    m_remote = std::make_unique<CWebRemote>(m_model, &m_document->History(), m_options.devicesPath);
    const quint16 port = m_options.port ? m_options.port : quint16(ReadWebRemotePortSetting());
    if (!m_remote->Start(port))
        return false;
    qCInfo(lcRemote, "pair a browser with: quorvel-mobile --pair");

    m_pairChannel = new CPairChannel([this] { return PairAnswer(); },
                                     [this](const QString& name) { return RevokeAnswer(name); }, this);
    QString error;
    if (!m_pairChannel->Listen(&error))
        qCWarning(lcRemote, "no pair channel (%s): pairing needs the panel's dialog", qUtf8Printable(error));

    QString address;
    QString systemList;
    ReadGatewaySettings(address, systemList);
    if (address.trimmed().isEmpty()) {
        qCWarning(lcRemote, "no gateway address stored (set it on a panel with \"Verbinden...\"): demo mode");
    } else if (Handshake(m_model, address)) {
        qCInfo(lcRemote, "gateway %s answered", qUtf8Printable(address));
    } else {
        qCWarning(lcRemote, "gateway %s did not answer: demo mode, trying again in the background",
                  qUtf8Printable(address));
        m_reconnect =
            std::make_unique<CReconnect>(m_model, [this](const QString& at, const CHandshakeResult& result) {
                // Proven on the retry thread; stored where the gateway's settings belong.
                QMetaObject::invokeMethod(this, [this, at, result] {
                    if (ApplyHandshake(m_model, at, result))
                        qCInfo(lcRemote, "gateway %s answered", qUtf8Printable(at));
                });
            });
        m_reconnect->Start(QStringList{address});
    }
    return true;
}

void CHub::Stop()
{
    m_reconnect.reset();
    if (m_remote)
        m_remote->Stop();
    // The worker may call back into the model's events, so it ends before they go.
    m_worker.reset();
    m_remote.reset();
}

void CHub::LoadProject(bool first)
{
    QString path = m_options.project;
    if (path.isEmpty() && !ReadFileNameSetting(path)) {
        if (first)
            qCWarning(lcRemote, "no project named and none opened before: serving an empty house");
        return;
    }
    const QFileInfo file(path);
    if (!first && file.absoluteFilePath() == m_loadedPath && file.lastModified() == m_loadedModified &&
        file.size() == m_loadedSize)
        return;
    if (m_document->Load(path)) {
        m_loadedPath = file.absoluteFilePath();
        m_loadedModified = file.lastModified();
        m_loadedSize = file.size();
        qCInfo(lcRemote, "%s project %s (%d rooms)", first ? "serving" : "reloaded",
               qUtf8Printable(m_loadedPath), m_model.RoomCount());
    } else {
        // A half-written or broken file leaves the house as it was; the next save loads again.
        qCWarning(lcRemote, "cannot load project %s%s", qUtf8Printable(file.absoluteFilePath()),
                  first ? "" : ": keeping the house loaded before");
    }
    if (first)
        WatchProject();
    // A file replaced by a rename is a new file: the watch on the old one has ended with it.
    if (m_watcher && !m_watcher->files().contains(m_watchedFile) && QFileInfo::exists(m_watchedFile))
        m_watcher->addPath(m_watchedFile);
}

void CHub::WatchProject()
{
    QString path = m_options.project;
    if (path.isEmpty())
        ReadFileNameSetting(path);
    if (path.isEmpty())
        return;
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(QFileInfo(path).absolutePath());
    m_watchedFile = QFileInfo(path).absoluteFilePath();
    m_watcher->addPath(m_watchedFile);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_reloadDelay.start(); });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_reloadDelay.start(); });
}

QByteArray CHub::PairAnswer()
{
    const QString code = m_remote->NewPairingCode();
    qCInfo(lcRemote, "new pairing code asked for over the pair channel");
    return QJsonDocument(QJsonObject{{"code", code},
                                     {"url", m_remote->Url()},
                                     {"validSeconds", kPairingCodeLifetimeMs / 1000}})
        .toJson(QJsonDocument::Compact);
}

QByteArray CHub::RevokeAnswer(const QString& name)
{
    // Every device of that name: a phone paired twice leaves an old entry of the same name,
    // and a revocation that misses one would leave a way in open.
    QStringList ids;
    QJsonArray others;
    for (const CPairedDevice& device : m_remote->Devices()) {
        if (device.name == name)
            ids << device.id;
        else
            others.append(device.name);
    }
    for (const QString& id : ids)
        m_remote->Revoke(id);
    qCInfo(lcRemote, "%d device(s) revoked over the pair channel", int(ids.size()));
    return QJsonDocument(QJsonObject{{"revoked", int(ids.size())}, {"devices", others}})
        .toJson(QJsonDocument::Compact);
}
