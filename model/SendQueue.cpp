/*
 * Hands actors from one thread to another through a fixed ring, using two atomic indexes and no
 * lock.
 */
#include "model/SendQueue.h"

bool SendQueue::Push(const std::shared_ptr<CActor>& actor)
{
    const int write = m_write.load(std::memory_order_relaxed);
    // One slot stays free so that equal indexes can only mean empty: with write at 9 and read at
    // 0, next is 0 and the push is refused.
    const int next = (write + 1) % kSlots;
    if (next == m_read.load(std::memory_order_acquire))
        return false;
    m_slots[write] = actor;
    m_write.store(next, std::memory_order_release);
    return true;
}

std::shared_ptr<CActor> SendQueue::Pop()
{
    const int read = m_read.load(std::memory_order_relaxed);
    if (read == m_write.load(std::memory_order_acquire))
        return nullptr;
    std::shared_ptr<CActor> actor = m_slots[read];
    // Published only after the slot has been copied, so Push cannot overwrite an entry that is
    // still being read.
    m_read.store((read + 1) % kSlots, std::memory_order_release);
    return actor;
}

bool SendQueue::IsEmpty() const
{
    return m_read.load(std::memory_order_acquire) == m_write.load(std::memory_order_acquire);
}
