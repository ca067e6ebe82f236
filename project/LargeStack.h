#pragma once

#include <cstddef>
#include <functional>

// Runs work on a thread of its own whose stack holds stackBytes, and waits for it to finish.
// For work that recurses as deep as its input (a parser), so that its depth is bounded by
// this stack rather than by whatever thread calls it. False, with work not run, when no such
// thread can be started.
bool RunOnLargeStack(std::size_t stackBytes, const std::function<void()>& work);

// Whether the calling thread's stack has at least bytes left beyond the caller's frame; false
// when the thread's stack cannot be told.
bool StackLeftAtLeast(std::size_t bytes);
