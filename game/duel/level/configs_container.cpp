/*
 * Links the active levels under this node into a chain and picks the one to play. The chain is
 * built on the first call to configs(), so callers need no set-up step. Once all levels are
 * completed, the loopable ones before the last are restored so that play can go on.
 */
#include "game/duel/level/configs_container.h"

#include "engine/core/console.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/level_config.h"

namespace Game::Level {

const std::vector<::Engine::Ref<LevelConfig>>& ConfigsContainer::configs() {
  if (!built_) {
    // Set before the build, so a configs() call made while a level loads can't start a second one.
    built_ = true;
    BuildChain();
  }
  return configs_;
}

void ConfigsContainer::BuildChain() {
  auto& container = Transform();
  for (std::size_t i = 0; i < container.ChildCount(); ++i) {
    auto& child = container.GetChild(i).GameObject();
    if (!child.ActiveInHierarchy()) continue;
    if (auto* level = child.GetComponent<LevelConfig>()) configs_.emplace_back(level);
  }
  if (configs_.empty()) {
    ::Engine::Console::Error("ConfigsContainer: there is no level under " + GameObject().Name(), this);
    return;
  }
  LevelConfig* loopTarget = nullptr;
  for (std::size_t i = 0; i + 1 < configs_.size(); ++i) {
    LevelConfig& level = *configs_[i];
    if (loopTarget == nullptr && level.canBeLooped) loopTarget = &level;
    level.Load();
    level.nextConfig = configs_[i + 1];
  }
  LevelConfig& last = *configs_.back();
  // Leads back to the first loopable level: for A, B and C with only B loopable, the chain runs A,
  // B, C, B. It is null when no level before the last is loopable.
  last.nextConfig = loopTarget;
  last.Load();
}

LevelConfig* ConfigsContainer::GetCurrentConfig() {
  const auto& levels = configs();
  if (levels.empty()) return nullptr;
  bool allCompleted = true;
  for (const auto& level : levels) allCompleted = allCompleted && level && level->IsCompleted();
  if (allCompleted) {
    bool restored = false;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
      if (levels[i] && levels[i]->canBeLooped) {
        levels[i]->Restore();
        restored = true;
      }
    }
    // Without a loop target the chain would end with nothing to play: the last level is played again.
    if (!restored && levels.back()) {
      if (!reportedNoLoop_) {
        reportedNoLoop_ = true;
        ::Engine::Console::Error(
            "ConfigsContainer: no level before the last can be looped; the last level is played again.", this);
      }
      levels.back()->Restore();
    }
  }
  for (const auto& level : levels) {
    if (level && !level->IsCompleted()) return level.Get();
  }
  return nullptr;
}

ConfigsContainer::NextLevel ConfigsContainer::NextAfterCompleted(LevelConfig& completed) {
  completed.Save();
  completed.ClearTraps();
  // Runs before the chained level is checked, because it may restore levels and so make that one
  // playable again.
  NextLevel next{GetCurrentConfig(), false};
  if (LevelConfig* chained = completed.nextConfig.Get(); chained != nullptr && !chained->IsCompleted()) {
    next = {chained, true};
  }
  return next;
}

}  // namespace Game::Level
