#pragma once

#include <functional>

namespace Engine {

// The one way for another thread to reach the scene: post work here and the frame loop runs it on
// the main thread at its next drain, in the order posted. Safe from any thread, before the first
// frame too; a post made while a drain runs waits for the next drain.
void PostToMainThread(std::function<void()> work);

// Runs what was posted before the call. Each item is guarded: one that throws is logged and the rest
// still run. Called by the frame loop every frame; tests may call it directly.
void DrainMainThreadQueue();

// Records the calling thread as the main thread (the frame loop's thread).
void SetMainThread();
bool IsMainThread();

// How many posts are waiting; for tests and diagnostics.
std::size_t PendingMainThreadPosts();

}  // namespace Engine
