#pragma once

#include <QSize>

#include <functional>

class QWidget;

// How the main window meets the screen it is on: the size of a first window, and full screen
// that covers the screen with or without a window manager.

// The size of a first window for a plan frame: the frame's own pixels below the menu bar, or,
// when that would not fit the screen's available area, the frame scaled down evenly until it
// does. barHeight gives the menu bar's height at a window width (0 where there is none).
QSize FirstWindowSize(const QSize& frame, const std::function<int(int width)>& barHeight,
                      const QSize& available);

// Full screen on the window's screen. On X11 without a window manager nobody acts on the
// full-screen state, so the window takes the screen's geometry itself, and keeps it when the
// screen changes size (a rotated panel); elsewhere the platform sizes it.
void ShowWholeScreen(QWidget& window);
// Whether the window is full screen, also where the platform soon forgets it was.
bool IsWholeScreen(const QWidget& window);
// Back from full screen to the window it was before.
void LeaveWholeScreen(QWidget& window);
