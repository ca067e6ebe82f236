#pragma once

#include <array>
#include <atomic>
#include <memory>

class CActor;

// The ring of actors waiting to be sent: one producer (the user-interface thread) and one
// consumer (the worker). Each index is written by one side only and published with release
// ordering, so the consumer sees a slot's content whenever it sees the advanced write index.
class SendQueue
{
public:
    static constexpr int kSlots = 10;

    // False when nine actors already wait: the ring cannot take a tenth.
    bool Push(const std::shared_ptr<CActor>& actor);
    // The next waiting actor, or null when the ring is empty.
    std::shared_ptr<CActor> Pop();
    bool IsEmpty() const;

    std::atomic<int> m_read{0};
    std::atomic<int> m_write{0};
    // A slot is not cleared when its actor is taken; it is overwritten by a later push.
    std::array<std::shared_ptr<CActor>, kSlots> m_slots;
};
