#include "app/ScreenFit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// What a window remembers while it covers its screen: that it does, and the geometry to go
// back to. Without a window manager Qt soon reports the window as normal again (nobody set
// the full-screen state on the X server), so the window's own state cannot tell.
const char kWholeScreen[] = "quorvelWholeScreen";
const char kNormalGeometry[] = "quorvelNormalGeometry";
const char kFollowsScreen[] = "quorvelFollowsScreen";

// Only X11 leaves full screen to a window manager that may be missing; Wayland compositors,
// linuxfb and eglfs size a full-screen window themselves.
bool SizesItself()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void CoverScreen(QWidget& window)
{
    if (!window.property(kWholeScreen).toBool())
        return;
    if (QScreen* screen = window.screen(); screen && window.geometry() != screen->geometry())
        window.setGeometry(screen->geometry());
}

// The screen's geometry follows it while the window is full screen: a screen that changes
// size, or another screen the window moves to.
void FollowScreen(QWidget& window)
{
    QWindow* handle = window.windowHandle();
    if (!handle || handle->property(kFollowsScreen).toBool())
        return;
    handle->setProperty(kFollowsScreen, true);
    QPointer<QWidget> guarded(&window);
    auto follow = [guarded] {
        if (guarded)
            CoverScreen(*guarded);
    };
    auto watch = [handle, follow](QScreen* screen) {
        if (screen)
            QObject::connect(screen, &QScreen::geometryChanged, handle, follow);
    };
    watch(handle->screen());
    QObject::connect(handle, &QWindow::screenChanged, handle, [watch, follow](QScreen* screen) {
        watch(screen);
        follow();
    });
}

} // namespace

QSize FirstWindowSize(const QSize& frame, const std::function<int(int width)>& barHeight,
                      const QSize& available)
{
    if (frame.isEmpty())
        return frame;
    int width = frame.width();
    int height = frame.height();
    // The menu bar may wrap onto more lines once the window is narrower, so the fit is made
    // again with the bar at the narrower width.
    for (int pass = 0; pass < 2; ++pass) {
        const int bar = std::max(0, barHeight(width));
        if (available.isEmpty())
            return QSize(width, height + bar);
        const double scale = std::min({1.0, double(available.width()) / frame.width(),
                                       double(std::max(1, available.height() - bar)) / frame.height()});
        width = std::max(1, int(std::floor(frame.width() * scale)));
        height = std::max(1, int(std::floor(frame.height() * scale)));
        if (pass == 1 || std::max(0, barHeight(width)) == bar)
            return QSize(width, height + bar);
    }
    return QSize(width, height);
}

bool IsWholeScreen(const QWidget& window)
{
    return window.isFullScreen() || window.property(kWholeScreen).toBool();
}

void ShowWholeScreen(QWidget& window)
{
    if (!SizesItself()) {
        window.showFullScreen();
        return;
    }
    if (!IsWholeScreen(window))
        window.setProperty(kNormalGeometry, window.isVisible() ? window.geometry() : QRect());
    window.setProperty(kWholeScreen, true);
    window.showFullScreen();
    CoverScreen(window);
    FollowScreen(window);
}

void LeaveWholeScreen(QWidget& window)
{
    window.setProperty(kWholeScreen, false);
    window.showNormal();
    if (!SizesItself())
        return;
    const QRect normal = window.property(kNormalGeometry).toRect();
    if (normal.isValid() && window.geometry() != normal)
        window.setGeometry(normal);
}
