#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the event loop, so the hub stops the way it was
// asked to: the handler only writes a byte to a pipe, and everything else runs in the loop.
class CStopSignals : public QObject
{
    Q_OBJECT
public:
    explicit CStopSignals(QObject* parent = nullptr);
    ~CStopSignals() override;

signals:
    void stopRequested(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};
