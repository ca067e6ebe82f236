#include "project/LargeStack.h"

#include <pthread.h>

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
