/*
 * Makes a light trail a car: the target is looked up once from the current match, then each update
 * eases the light towards an offset position and turns it to face the car.
 */
#include "game/duel/camera/player_light.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"

namespace Game::Gameplay {

void PlayerLight::Awake() {
  auto* level = Level::IDuelLevel::Instance();
  auto* match = level != nullptr ? level->VersusManager() : nullptr;
  // With no match, or no such car in it, target keeps whatever it was set to before.
  if (match == nullptr) return;
  if (targetType == TargetType::Player) {
    if (auto* player = match->player.Get()) target = &player->Transform();
  } else if (auto* opponent = match->opponentCarFacade.Get()) {
    target = &opponent->Transform();
  }
}

void PlayerLight::RemapReferences(const ::Engine::RefRemap& remap) { remap(target); }

void PlayerLight::Update() {
  auto* followed = target.Get();
  if (followed == nullptr) return;
  const float dt = ::Engine::Time::DeltaTime();
  auto& pose = Transform();
  const glm::vec3 goal = followed->Position() + posOffset;
  // Covers a share of the remaining distance: speed 1 and a 0.02 s frame give 2%. The clamp makes
  // a long frame land on the goal instead of passing it.
  pose.SetPosition(::Engine::Vectors::Lerp(pose.Position(), goal, std::clamp(moveSpeed * dt, 0.0f, 1.0f)));
  const glm::quat before = pose.Rotation();
  // LookAt snaps the light fully round to obtain the wanted rotation; the next line replaces it
  // with a blend from the earlier one. It runs after the move, so the aim is taken from the new
  // position.
  pose.LookAt(followed->Position());
  pose.SetRotation(::Engine::Quaternion::Lerp(before, pose.Rotation(), lookAtSpeed * dt));
}

}  // namespace Game::Gameplay
