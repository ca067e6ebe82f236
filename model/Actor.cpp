#include "model/Actor.h"

CActor::CActor(int x, int y) : m_x(x), m_y(y) {}

uint16_t CActor::FrameField(int offset) const
{
    return uint16_t(m_frame[offset] | (m_frame[offset + 1] << 8));
}

void CActor::SetFrameField(int offset, uint16_t value)
{
    m_frame[offset] = uint8_t(value & 0xFF);
    m_frame[offset + 1] = uint8_t(value >> 8);
}
