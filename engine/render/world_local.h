#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace Engine {

// State that belongs to one world and starts fresh with each new one. The world gives no notice of
// its end, so liveness is read off a connection to its frame-ended hook: the connection reads as
// disconnected once that world's loop is gone, even when a new world later takes the same address
// (as test fixtures on the stack do). Worlds that nest each keep their own state.
template <typename T>
class WorldLocal {
 public:
  T& Get() {
    World& world = World::Current();
    std::erase_if(entries_, [](const Entry& e) { return !e.token.Connected(); });
    for (auto& entry : entries_) {
      if (entry.world == &world) return *entry.state;
    }
    Entry entry;
    entry.world = &world;
    entry.token = world.Loop().FrameEnded.Connect([] {});
    entries_.push_back(std::move(entry));
    // Made after the entry is in place, so a constructor that reaches Get() again finds it.
    entries_.back().state = std::make_unique<T>();
    return *entries_.back().state;
  }

 private:
  struct Entry {
    World* world = nullptr;
    Connection token;
    std::unique_ptr<T> state;
  };
  std::vector<Entry> entries_;
};

}  // namespace Engine
