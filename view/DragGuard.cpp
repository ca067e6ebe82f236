#include "view/DragGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// A modifier alone changes nothing yet; the key that follows it ends the drag.
bool IsModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

CDragGuard::CDragGuard(std::function<void()> finish, std::function<void()> cancel)
    : m_finish(std::move(finish)), m_cancel(std::move(cancel))
{
}

CDragGuard::~CDragGuard()
{
    Disarm();
}

void CDragGuard::Arm()
{
    if (m_armed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_armed = true;
}

void CDragGuard::Disarm()
{
    if (!m_armed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_armed = false;
}

bool CDragGuard::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    // A shortcut is looked up before its key press is delivered; the override comes first.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsModifierOnly(key->key()))
            return false;
        Disarm();
        if (key->key() == Qt::Key_Escape) {
            m_cancel();
            event->accept();
            return true;
        }
        m_finish();
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Disarm();
        m_finish();
        return true;
    // The button went up where the plan did not hear it (another program took the pointer):
    // the drag ends as the release would have ended it.
    case QEvent::MouseMove:
        if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            Disarm();
            m_finish();
        }
        return false;
    default:
        return false;
    }
}
