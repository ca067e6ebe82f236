#include "project/LargeStack.h"

#include <pthread.h>

#include <cstdint>

namespace {

void* RunWork(void* work)
{
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

} // namespace

bool RunOnLargeStack(std::size_t stackBytes, const std::function<void()>& work)
{
    // std::thread cannot be given a stack size; the pages are only reserved, and only those
    // the work touches are ever backed by memory.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool started =
        pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
        pthread_create(&thread, &attributes, RunWork, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
}

bool StackLeftAtLeast(std::size_t bytes)
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return false;
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    // The stack grows down, towards its lowest address, on every machine the program runs on.
    // The frame's address, not a local's: a sanitizer may keep locals on a stack of its own.
    const auto position = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const auto bottom = reinterpret_cast<std::uintptr_t>(lowest);
    return known && position > bottom && position - bottom >= bytes;
}
