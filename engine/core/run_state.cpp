#include "engine/core/run_state.h"

#include <mutex>
#include <utility>

#include "engine/core/console.h"

namespace Engine {

namespace {

struct Entry {
  std::string name;
  std::function<void()> reset;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
};

Registry& Entries() {
  // Never destroyed: a module's state may be first used by a thread still running at exit.
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace

void RunState::Add(std::string_view name, std::function<void()> reset) {
  if (!reset) return;
  auto& registry = Entries();
  std::lock_guard lock(registry.mutex);
  for (const Entry& entry : registry.entries) {
    if (entry.name == name) return;
  }
  registry.entries.push_back({std::string(name), std::move(reset)});
}

void RunState::EndRun() {
  std::vector<Entry> entries;
  {
    auto& registry = Entries();
    std::lock_guard lock(registry.mutex);
    entries = registry.entries;
  }
  // Outside the lock: a reset may bring another module's state into use, which adds its reset.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) CallGuarded(it->reset);
}

std::vector<std::string> RunState::Names() {
  auto& registry = Entries();
  std::lock_guard lock(registry.mutex);
  std::vector<std::string> names;
  names.reserve(registry.entries.size());
  for (const Entry& entry : registry.entries) names.push_back(entry.name);
  return names;
}

}  // namespace Engine
