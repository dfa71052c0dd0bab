/*
 * Keeps a list of registered players and advances each active one when the world's animation hook
 * fires. Players may register or unregister while that walk runs, so removal then only empties an
 * entry, and the list is compacted once the walk ends.
 */
#include "engine/animation/animator_system.h"

#include <algorithm>

#include "engine/animation/animated_behaviour.h"
#include "engine/core/console.h"
#include "engine/scene/world.h"

namespace Engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
  hook_ = world.Loop().AnimationHook.Connect([this] { Update(); });
}

AnimatorSystem& AnimatorSystem::Current() { return World::Current().Extension<AnimatorSystem>(); }

void AnimatorSystem::Register(AnimatedBehaviour& player) {
  // Registering twice keeps the first entry and its place, so a player is not advanced twice in a
  // frame.
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.emplace_back(&player);
}

void AnimatorSystem::Unregister(AnimatedBehaviour& player) {
  for (auto& entry : players_) {
    if (entry == &player) entry.Reset();  // closed up after the walk
  }
  // Erasing during the walk would shift later entries under the index in `Update` and skip a
  // player.
  if (!updating_) std::erase_if(players_, [](const Ref<AnimatedBehaviour>& entry) { return !entry; });
}

void AnimatorSystem::Update() {
  const auto& clocks = world_.Clocks();
  updating_ = true;
  // Players enabled during the walk wait for the next frame.
  const std::size_t count = players_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, because a player that registers another during `Advance` can make the vector
    // reallocate.
    Ref<AnimatedBehaviour> player = players_[i];
    if (!player || !player->IsActiveAndEnabled()) continue;
    CallGuarded([&] {
      player->Advance(static_cast<float>(clocks.unscaledDeltaTime), static_cast<float>(clocks.deltaTime));
    }, player.Get());
  }
  updating_ = false;
  std::erase_if(players_, [](const Ref<AnimatedBehaviour>& entry) { return !entry; });
}

}  // namespace Engine
