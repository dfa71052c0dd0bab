#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace Engine {

// One T for each live World, made on first use with the world. Each entry holds a connection to one
// of the world's frame events; the event outlives nothing of the world, so a connection that reads as
// disconnected marks an entry whose world is gone, even when a new world now sits at its address.
template <typename T>
class PerWorld {
 public:
  static T& Get() {
    World& world = World::Current();
    if (T* found = Find(world)) return *found;
    auto& entries = Entries();
    entries.push_back(Entry{&world, world.Loop().FrameEnded.Connect([] {}), std::make_unique<T>(world)});
    return *entries.back().value;
  }

  // The world's T when one was made, else null.
  static T* Find(World& world) {
    auto& entries = Entries();
    std::erase_if(entries, [](const Entry& entry) { return !entry.alive.Connected(); });
    for (auto& entry : entries) {
      if (entry.world == &world) return entry.value.get();
    }
    return nullptr;
  }
  static T* FindCurrent() {
    World* world = World::TryCurrent();
    return world != nullptr ? Find(*world) : nullptr;
  }

 private:
  struct Entry {
    World* world;
    Connection alive;
    std::unique_ptr<T> value;
  };
  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
  }
};

}  // namespace Engine
