#pragma once

#include <chrono>
#include <thread>

#include "engine/core/main_thread.h"

namespace TestPeers {

// Plays the frame loop's part for a test: drains the engine's main-thread queue until `done` holds.
// False when `limit` passed first, so a lost answer fails the test instead of hanging it.
template <typename Predicate>
bool PumpMainThreadUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    Engine::DrainMainThreadQueue();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

}  // namespace TestPeers
