#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT as a request to end the program, delivered on the event loop.
// The handler only writes the signal's number into a pipe; everything the program does about
// it runs from the loop, where every operation is allowed. While an instance lives it owns
// the three signals; it gives them back to the default when it goes.
class CQuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit CQuitSignals(QObject* parent = nullptr);
    ~CQuitSignals() override;

    bool IsInstalled() const { return m_notifier != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    void ReadPipe();

    QSocketNotifier* m_notifier = nullptr;
};
