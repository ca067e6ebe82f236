#include "app/SessionEnd.h"

#include "app/MainFrame.h"
#include "app/QuitSignals.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "project/RecoveryKeeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <thread>

namespace {

// A close refused while a handshake runs is asked for again after this long.
constexpr int kCloseRetryMs = 100;

// The instance the exit handler serves, and the thread it may serve it on.
CSessionEnd* g_live = nullptr;
std::thread::id g_uiThread;

} // namespace

CSessionEnd::CSessionEnd(CProjectDocument& document, CMainFrame& frame, bool kioskOrPanel)
    : m_document(document), m_frame(frame), m_kioskOrPanel(kioskOrPanel),
      m_recovery(std::make_unique<CRecoveryKeeper>(document)), m_signals(std::make_unique<CQuitSignals>())
{
    connect(m_signals.get(), &CQuitSignals::quitRequested, this, &CSessionEnd::EndWithoutQuestion);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(
            gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { CommitData(); },
            Qt::DirectConnection);
    m_frame.installEventFilter(this);

    static const bool kRegistered = [] { return std::atexit(&CSessionEnd::WriteAtExit) == 0; }();
    static_cast<void>(kRegistered);
    g_live = this;
    g_uiThread = std::this_thread::get_id();
}

CSessionEnd::~CSessionEnd()
{
    if (g_live == this)
        g_live = nullptr;
    m_frame.removeEventFilter(this);
}

void CSessionEnd::EndWithoutQuestion()
{
    m_endedUnasked = true;
    m_recovery->WriteNow();
    m_frame.CloseWithoutQuestion();
    if (m_frame.isVisible()) {
        QTimer::singleShot(kCloseRetryMs, this, &CSessionEnd::EndWithoutQuestion);
        return;
    }
    // Also the loops of a dialog that is open: the program ends now, as it was asked to.
    QCoreApplication::exit(0);
}

void CSessionEnd::CommitData()
{
    // The session may end without another word to the program.
    m_endedUnasked = true;
    m_recovery->WriteNow();
}

void CSessionEnd::Finish()
{
    // The window closed through the question, and whatever is still unsaved, the user chose
    // to leave unsaved.
    if (!m_endedUnasked && m_document.IsModified())
        m_recovery->Discard();
}

void CSessionEnd::StoreWindowPlace()
{
    if (!m_kioskOrPanel && !m_frame.IsKiosk())
        WriteWindowGeometrySetting(m_frame.saveGeometry());
}

bool CSessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // A window that closes (by any way) is hidden by the program; a minimised one is hidden by
    // the window system, which does not count.
    if (watched == &m_frame && event->type() == QEvent::Hide && !event->spontaneous())
        StoreWindowPlace();
    return QObject::eventFilter(watched, event);
}

void CSessionEnd::WriteAtExit()
{
    // Qt ends the process with exit() when the display's connection breaks; the program's own
    // objects still stand then, on the user-interface thread that is ending it.
    CSessionEnd* live = g_live;
    if (!live || std::this_thread::get_id() != g_uiThread)
        return;
    g_live = nullptr;
    live->m_endedUnasked = true;
    live->m_recovery->WriteNow();
}

namespace {

// Shrinks and moves the window into the free area of the screen it is on.
void FitIntoScreen(QWidget& window)
{
    const QRect client = window.geometry();
    QScreen* screen = QGuiApplication::screenAt(client.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    // The window system's frame, as far as it is known yet, is part of what must fit.
    const QSize decoration = frame.size() - client.size();
    const QSize size =
        client.size().boundedTo(available.size() - decoration).expandedTo(window.minimumSize());
    if (size != client.size())
        window.resize(size);
    const QSize outer = size + decoration;
    const int x =
        qBound(available.left(), frame.x(), qMax(available.left(), available.right() + 1 - outer.width()));
    const int y =
        qBound(available.top(), frame.y(), qMax(available.top(), available.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != frame.topLeft())
        window.move(x, y);
}

} // namespace

bool RestoreWindowPlace(QWidget& window)
{
    if (!window.restoreGeometry(ReadWindowGeometrySetting()))
        return false;
    FitIntoScreen(window);
    // Once shown, the window system's frame is known: the window fits with it as well.
    QPointer<QWidget> shown(&window);
    QTimer::singleShot(0, &window, [shown] {
        if (shown && shown->isVisible() && !shown->isFullScreen() && !shown->isMaximized())
            FitIntoScreen(*shown);
    });
    return true;
}
