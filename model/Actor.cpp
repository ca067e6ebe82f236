#include "model/Actor.h"

CActor::CActor(int x, int y) : m_x(x), m_y(y) {}

CActor::~CActor()
{
    // The last owner may be the worker thread; widgets must die on their own thread.
    for (QObject* control : {m_slider.data(), m_plusButton.data(), m_minusButton.data()}) {
        if (control)
            control->deleteLater();
    }
}

uint16_t CActor::FrameField(int offset) const
{
    return uint16_t(m_frame[offset] | (m_frame[offset + 1] << 8));
}

void CActor::SetFrameField(int offset, uint16_t value)
{
    m_frame[offset] = uint8_t(value & 0xFF);
    m_frame[offset + 1] = uint8_t(value >> 8);
}
