#pragma once

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class CHouseModel;
class CPairChannel;
class CProjectDocument;
class CReconnect;
class CSendWorker;
class CWebRemote;
class QFileSystemWatcher;

// The headless hub: the model, the project, the worker and the web remote with no display at
// all. Projects are edited on a panel or a desktop; the hub serves the file and loads it again
// whenever it changes on disk (the designer's save replaces it atomically, so the folder is
// watched, not the file). It logs to stderr and answers "quorvel-mobile --pair" and "--revoke NAME"
// over its pair channel. A gateway that does not answer at start is looked for again in the background.
class CHub : public QObject
{
    Q_OBJECT
public:
    struct COptions
    {
        QString project; // empty: the project opened last ("filename")
        quint16 port = 0;
        QString devicesPath;
    };

    CHub(CHouseModel& model, COptions options, QObject* parent = nullptr);
    ~CHub() override;

    // False, with the reason logged, when the remote cannot listen.
    bool Start();
    void Stop();

    CWebRemote& Remote() { return *m_remote; }
    CProjectDocument& Document() { return *m_document; }

private:
    void LoadProject(bool first);
    void WatchProject();
    void OnFolderChanged();
    QByteArray PairAnswer();
    QByteArray RevokeAnswer(const QString& name);

    CHouseModel& m_model;
    COptions m_options;
    std::unique_ptr<CProjectDocument> m_document;
    std::unique_ptr<CSendWorker> m_worker;
    std::unique_ptr<CWebRemote> m_remote;
    std::unique_ptr<CReconnect> m_reconnect;
    CPairChannel* m_pairChannel = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer m_reloadDelay;
    QString m_watchedFile;
    // What the loaded file was when it was read: a change event that leaves it the same is
    // not a reload.
    QString m_loadedPath;
    QDateTime m_loadedModified;
    qint64 m_loadedSize = -1;
};
