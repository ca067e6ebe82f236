#pragma once

#include "view/TapHoldRecognizer.h"

#include <QMouseEvent>

#include <functional>
#include <memory>

// The hold filter of the dimmer controls: a press reaches the control only once it is known
// not to be a hold, and a held press is dropped with everything that follows it up to its
// release, so a hold makes the control do nothing at all. A right-button press is a hold at
// once. The control calls the filter from its mouse handlers and passes on an event only
// when the filter says so; a press passed on late arrives through forwardPress.
class CHoldFilter
{
public:
    explicit CHoldFilter(std::function<void(QMouseEvent&)> forwardPress);

    // Each returns true when the control should handle the event itself now.
    bool Press(const QMouseEvent& event);
    bool Move(const QMouseEvent& event);
    bool Release(const QMouseEvent& event);

private:
    std::function<void(QMouseEvent&)> m_forwardPress;
    std::unique_ptr<QMouseEvent> m_pendingPress;
    CTapHoldRecognizer m_recognizer;
    bool m_swallowing = false;
};
