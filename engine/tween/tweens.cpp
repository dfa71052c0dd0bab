/*
 * Static entry points to the current world's TweenManager. Calls that act on tweens go through
 * Current, which makes the manager on first use. The two counts only look for an existing manager
 * and return 0 when there is no world or no manager, so asking for a count never hooks anything
 * into the frame loop.
 */
#include "engine/tween/tweens.h"

#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"

namespace Engine {

void Tweens::Init() { TweenManager::Current(); }

int Tweens::Kill(const Object& target, bool complete) { return TweenManager::Current().Kill(target, complete); }
int Tweens::Complete(const Object& target) { return TweenManager::Current().Complete(target); }
int Tweens::Pause(const Object& target) { return TweenManager::Current().Pause(target); }
int Tweens::Play(const Object& target) { return TweenManager::Current().Play(target); }
int Tweens::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }

std::size_t Tweens::ActiveCount() {
  World* world = World::TryCurrent();
  const auto* manager = world != nullptr ? world->FindExtension<TweenManager>() : nullptr;
  return manager != nullptr ? manager->ActiveCount() : 0;
}

std::size_t Tweens::PlayingCount() {
  World* world = World::TryCurrent();
  const auto* manager = world != nullptr ? world->FindExtension<TweenManager>() : nullptr;
  return manager != nullptr ? manager->PlayingCount() : 0;
}

}  // namespace Engine
