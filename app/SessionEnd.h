#pragma once

#include <QObject>

#include <memory>

class CMainFrame;
class CProjectDocument;
class CQuitSignals;
class CRecoveryKeeper;
class QWidget;

// Every way the program ends, and what each must leave behind. "Beenden" and the close button
// ask about unsaved changes; SIGTERM, SIGHUP and SIGINT take the same way without the
// question, after a recovery copy of the changes is written; the session manager's request
// to commit data writes the copy too; and when the display goes away, where Qt ends the
// process from inside the event loop (exit), a handler run at exit writes it. Whichever way
// the window closes, its place is stored for the next start.
class CSessionEnd : public QObject
{
    Q_OBJECT

public:
    // kioskOrPanel: the window fills the screen by design and has no place of its own to
    // remember.
    CSessionEnd(CProjectDocument& document, CMainFrame& frame, bool kioskOrPanel);
    ~CSessionEnd() override;

    // The program is made to end without the question (a signal): the copy is written, then
    // the window closes and the event loop ends. A handshake under way is waited out first.
    void EndWithoutQuestion();
    // At the end of the run: the changes the user chose not to save ("Nein") leave no copy.
    void Finish();
    // The window's place into the settings, unless it fills the screen by design.
    void StoreWindowPlace();
    // The session manager's request (QGuiApplication::commitDataRequest) before a logout: the
    // copy is written, and no question may hold the session up.
    void CommitData();

    CRecoveryKeeper& Recovery() const { return *m_recovery; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void WriteAtExit();

    CProjectDocument& m_document;
    CMainFrame& m_frame;
    bool m_kioskOrPanel;
    std::unique_ptr<CRecoveryKeeper> m_recovery;
    std::unique_ptr<CQuitSignals> m_signals;
    // The run ends without the question: its unsaved changes stay recoverable.
    bool m_endedUnasked = false;
};

// Puts the window where the settings say it was left: on the screen it was on (or the primary
// one, when that screen is gone), and never larger than that screen's free area today (a
// window left on a larger screen is shrunk and moved inside). False when nothing is stored.
bool RestoreWindowPlace(QWidget& window);
