/*
 * Holds back a left press until the recognizer has classed it, then either forwards the stored
 * copy or swallows the rest of the gesture.
 */
#include "view/HoldFilter.h"

CHoldFilter::CHoldFilter(std::function<void(QMouseEvent&)> forwardPress)
    : m_forwardPress(std::move(forwardPress)), m_recognizer([this](CTapHoldRecognizer::Outcome outcome) {
          // Moved out first, so no stored press remains while the control handles it, and a hold
          // discards it.
          std::unique_ptr<QMouseEvent> press = std::move(m_pendingPress);
          if (outcome == CTapHoldRecognizer::Outcome::Hold)
              m_swallowing = true;
          else if (press)
              m_forwardPress(*press);
      })
{
}

bool CHoldFilter::Press(const QMouseEvent& event)
{
    if (m_swallowing || m_recognizer.IsPending())
        return false; // a second button during a press changes nothing
    if (event.button() == Qt::RightButton) {
        m_swallowing = true;
        return false;
    }
    if (event.button() != Qt::LeftButton)
        return true;
    // Qt's event lives only as long as its handler, so a press delivered later needs a clone.
    m_pendingPress.reset(static_cast<QMouseEvent*>(event.clone()));
    m_recognizer.Press(event.position().toPoint());
    return false;
}

bool CHoldFilter::Move(const QMouseEvent& event)
{
    if (m_swallowing)
        return false;
    if (!m_recognizer.IsPending())
        return true;
    m_recognizer.Move(event.position().toPoint());
    return !m_recognizer.IsPending();
}

bool CHoldFilter::Release(const QMouseEvent& event)
{
    if (m_swallowing) {
        // With two buttons down, swallowing lasts until the last one is up.
        if (event.buttons() == Qt::NoButton)
            m_swallowing = false;
        return false;
    }
    m_recognizer.Release();
    return true;
}
