#include "app/PanelWatch.h"

#include "app/PanelClock.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "platform/Backlight.h"
#include "view/PlanView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr int kCheckInterval = 1000;
// Awake at night this long after the last input when the idle return is off.
constexpr qint64 kNightWakePeriod = 120 * 1000;

} // namespace

CPanelWatch::CPanelWatch(QWidget& window, CPlanView& view, const CPanelClock& clock,
                         const QString& backlightFolder)
    : m_window(window), m_view(view), m_clock(clock),
      m_backlight(std::make_unique<CBacklight>(backlightFolder)), m_lastInput(clock.Elapsed())
{
    // A night the program did not see to its end (a power cut, a kill) left the backlight dark.
    const QByteArray lost = ReadBacklightSetting();
    if (!lost.isEmpty()) {
        m_backlight->Recover(lost);
        WriteBacklightSetting(QByteArray());
    }
    qApp->installEventFilter(this);
    connect(&m_timer, &QTimer::timeout, this, &CPanelWatch::Check);
    m_timer.start(kCheckInterval);
}

CPanelWatch::~CPanelWatch()
{
    qApp->removeEventFilter(this);
    if (m_backlight->IsDown()) {
        m_backlight->Restore();
        WriteBacklightSetting(QByteArray());
    }
    // The curtain goes with the window or here.
    delete m_curtain.data();
}

void CPanelWatch::SetIdleReturn(int seconds)
{
    m_idleReturnSeconds = std::max(0, seconds);
}

void CPanelWatch::SetNight(const CNightWindow& night)
{
    m_night = night;
    Check();
}

qint64 CPanelWatch::WakePeriod() const
{
    return m_idleReturnSeconds > 0 ? qint64(m_idleReturnSeconds) * 1000 : kNightWakePeriod;
}

bool CPanelWatch::MayChangeShownPlan() const
{
    if (QApplication::activeModalWidget())
        return false;
    // A menu left open (the room menu) is dismissed, as a tap beside it would.
    for (int guard = 0; guard < 8; ++guard) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    return true;
}

void CPanelWatch::Check()
{
    const qint64 idle = m_clock.Elapsed() - m_lastInput;
    const bool night = m_night.Contains(m_clock.TimeOfDay());
    if (m_asleep) {
        if (!night)
            WakeUp();
        return;
    }
    const bool goHome = m_idleReturnSeconds > 0 && !m_wentHome &&
                        idle >= qint64(m_idleReturnSeconds) * 1000 && !m_view.Model().IsEditMode();
    const bool sleep = night && idle >= WakePeriod();
    if ((!goHome && !sleep) || !MayChangeShownPlan())
        return;
    if (goHome) {
        m_view.ShowHome();
        m_wentHome = true;
    }
    if (sleep)
        FallAsleep();
}

void CPanelWatch::FallAsleep()
{
    m_asleep = true;
    if (!m_curtain) {
        m_curtain = new QWidget(&m_window);
        m_curtain->setObjectName(QStringLiteral("nightCurtain"));
        m_curtain->setAutoFillBackground(true);
        QPalette black = m_curtain->palette();
        black.setColor(QPalette::Window, Qt::black);
        m_curtain->setPalette(black);
        m_curtain->setCursor(Qt::BlankCursor);
    }
    PlaceCurtain();
    m_curtain->show();
    m_curtain->raise();
    if (m_backlight->TurnDown())
        WriteBacklightSetting(m_backlight->SavedLevel());
}

void CPanelWatch::WakeUp()
{
    m_asleep = false;
    m_lastInput = m_clock.Elapsed();
    m_wentHome = false;
    if (m_backlight->IsDown()) {
        m_backlight->Restore();
        WriteBacklightSetting(QByteArray());
    }
    if (m_curtain)
        m_curtain->hide();
}

void CPanelWatch::PlaceCurtain()
{
    if (m_curtain)
        m_curtain->setGeometry(m_window.rect());
}

CPanelWatch::InputKind CPanelWatch::KindOf(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return InputKind::Press;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return static_cast<const QKeyEvent&>(event).isAutoRepeat() ? InputKind::Other : InputKind::Press;
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent&>(event).buttons() == Qt::NoButton ? InputKind::End
                                                                                : InputKind::Other;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletRelease:
        return InputKind::End;
    case QEvent::KeyRelease:
        return static_cast<const QKeyEvent&>(event).isAutoRepeat() ? InputKind::Other : InputKind::End;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
    case QEvent::TabletMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Gesture:
        return InputKind::Other;
    default:
        return InputKind::None;
    }
}

bool CPanelWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Resize)
        PlaceCurtain();
    const InputKind kind = KindOf(*event);
    if (kind == InputKind::None)
        return QObject::eventFilter(watched, event);

    if (m_asleep) {
        if (kind == InputKind::Press) {
            WakeUp();
            m_swallowing = true;
            m_swallowedEnd = false;
        }
    } else if (m_swallowing && kind == InputKind::Press && m_swallowedEnd) {
        // A new input after the waking one: it counts.
        m_swallowing = false;
    }

    if (m_asleep || m_swallowing) {
        if (kind == InputKind::End)
            m_swallowedEnd = true;
        // Accepted, a shortcut's key arrives as a plain key press, which ends here too: the
        // waking key starts nothing (not even the kiosk's way out).
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }

    // A hovering mouse is nobody at the panel; a press, a drag, a key or a wheel is.
    const bool hovering = event->type() == QEvent::MouseMove &&
                          static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton;
    if (!hovering) {
        m_lastInput = m_clock.Elapsed();
        m_wentHome = false;
    }
    return QObject::eventFilter(watched, event);
}
