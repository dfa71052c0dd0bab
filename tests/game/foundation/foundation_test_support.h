/*
 * Sets up what the foundation tests share: calendar times turned into clock values through
 * DateTime, and a fixture whose saved data is its own and whose clock starts at 09:05 on 7 March
 * 2024.
 */
#pragma once

#include <chrono>
#include <string>

#include "engine/core/clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "game/foundation/data/date_time.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace GameTesting {

inline Engine::Clock::WallTime LocalTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  return DateTime{year, month, day, hour, minute, second}.ToWallTime();
}

// A fresh world, a preference store in a fresh temporary folder and a hand-moved clock.
class FoundationTest : public Engine::Testing::WorldTest {
 protected:
  FoundationTest() { Engine::Prefs::Open(folder_ / "preferences.sqlite"); }
  ~FoundationTest() override {
    // The world goes first, while the store is still open; the folder and the clock are members
    // and outlive this body.
    world_.Shutdown();
    Engine::Prefs::Reset();
  }

  int CountObjectsNamed(const std::string& name) const {
    int count = 0;
    Engine::ForEachLoadedObject(true, [&](Engine::SceneObject& object) { count += object.Name() == name ? 1 : 0; });
    return count;
  }

  Engine::Testing::TempFolder folder_;
  Engine::ManualClock clock_{LocalTime(2024, 3, 7, 9, 5, 0)};
};

}  // namespace GameTesting
