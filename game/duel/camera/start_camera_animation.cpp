#include "game/duel/camera/start_camera_animation.h"

#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/console.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Game::Gameplay {

namespace {
// The flag lives with the world, so a second world starts as a new run of the game.
struct FlyInState {
  bool isAnimating = false;
};
}  // namespace

StartCameraAnimation::StartCameraAnimation(const StartCameraAnimation& other)
    : Behaviour(other),
      startOffset(other.startOffset),
      endOffset(other.endOffset),
      followEase(other.followEase),
      lookAtOffsetStart(other.lookAtOffsetStart),
      lookAtOffsetEnd(other.lookAtOffsetEnd),
      lookAtEase(other.lookAtEase),
      duration(other.duration) {}

bool StartCameraAnimation::isAnimating() {
  auto* world = ::Engine::World::TryCurrent();
  return world != nullptr && world->Extension<FlyInState>().isAnimating;
}

void StartCameraAnimation::OnEnable() {
  if (!virtualCamera_) virtualCamera_ = GetComponent<::Engine::VirtualCamera>();
  auto* camera = virtualCamera_.Get();
  if (camera == nullptr) {
    ::Engine::Console::Warning(GameObject().Name() + " has no virtual camera to fly in.", this);
    return;
  }
  AnimationStarted.Raise();
  ::Engine::World::Current().Extension<FlyInState>().isAnimating = true;

  // An enable that cuts a flight short must not take the zero damping of that flight for the
  // camera's own: the damping saved by the flight in progress is the one to give back.
  const bool interrupted = flying_;
  followTween_.Kill();
  lookAtTween_.Kill();
  if (!interrupted) savedDamping_ = camera->damping;
  flying_ = true;

  camera->followOffset = startOffset;
  camera->damping = glm::vec3(0.0f);
  ::Engine::Ref<::Engine::VirtualCamera> target = camera;
  followTween_ = ::Engine::Tween::To([target] { return target ? target->followOffset : glm::vec3(0.0f); },
                                     [target](glm::vec3 value) {
                                       if (target) target->followOffset = value;
                                     },
                                     endOffset, duration)
                     .SetEase(followEase)
                     .SetTarget(GameObject())
                     .OnComplete([this] { Finish(); });

  camera->trackedObjectOffset = lookAtOffsetStart;
  lookAtTween_ = ::Engine::Tween::To([target] { return target ? target->trackedObjectOffset : glm::vec3(0.0f); },
                                     [target](glm::vec3 value) {
                                       if (target) target->trackedObjectOffset = value;
                                     },
                                     lookAtOffsetEnd, duration)
                     .SetEase(lookAtEase)
                     .SetTarget(GameObject());
}

void StartCameraAnimation::Finish() {
  flying_ = false;
  if (auto* camera = virtualCamera_.Get()) camera->damping = savedDamping_;
  if (auto* world = ::Engine::World::TryCurrent()) world->Extension<FlyInState>().isAnimating = false;
  AnimationCompleted.Raise();
}

void StartCameraAnimation::OnDestroy() {
  // The tweens end without calling back when their object goes; the waiting screens must not
  // wait for a flight that can no longer land.
  if (!flying_) return;
  flying_ = false;
  if (auto* world = ::Engine::World::TryCurrent()) world->Extension<FlyInState>().isAnimating = false;
}

}  // namespace Game::Gameplay
