#include "engine/animation/animator_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/console.h"
#include "engine/scene/world.h"

namespace Engine {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
  hook_ = world.Loop().AnimationHook.Connect([this] { Update(); });
}

AnimatorSystem& AnimatorSystem::Current() { return World::Current().Extension<AnimatorSystem>(); }

void AnimatorSystem::Register(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
    animators_.emplace_back(&animator);
  }
}

void AnimatorSystem::Unregister(Animator& animator) {
  for (auto& entry : animators_) {
    if (entry == &animator) entry.Reset();  // closed up after the walk
  }
  if (!updating_) std::erase_if(animators_, [](const Ref<Animator>& entry) { return !entry; });
}

void AnimatorSystem::Update() {
  const auto& clocks = world_.Clocks();
  updating_ = true;
  // Animators enabled during the walk wait for the next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Ref<Animator> animator = animators_[i];
    if (!animator || !animator->IsActiveAndEnabled()) continue;
    CallGuarded([&] {
      animator->Advance(static_cast<float>(clocks.unscaledDeltaTime), static_cast<float>(clocks.deltaTime));
    }, animator.Get());
  }
  updating_ = false;
  std::erase_if(animators_, [](const Ref<Animator>& entry) { return !entry; });
}

}  // namespace Engine
