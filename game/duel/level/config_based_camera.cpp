#include "game/duel/level/config_based_camera.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/camera_rig/state_driven_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/level_state_machine.h"

namespace Game::Level {

void ConfigBasedCamera::Awake() {
  auto* rig = GameObject().GetComponentInChildren<::Engine::StateDrivenCamera>(true);
  if (rig == nullptr) return;
  auto* machine = GameObject().GetComponentInParent<LevelStateMachine>(true);
  if (machine == nullptr) machine = ::Engine::FindObjectOfType<LevelStateMachine>();
  // Asked each frame rather than taken now: the state machine finds its animator when it is
  // created, which may come after this rig.
  ::Engine::Ref<LevelStateMachine> followed(machine);
  rig->stateSource = [followed]() -> std::string {
    auto* animator = followed ? followed->Animator() : nullptr;
    return animator != nullptr ? animator->CurrentStateName() : std::string();
  };
}

}  // namespace Game::Level
