/*
 * Lets the planks fall with a random spin and puts them back. Awake stores each plank's local pose
 * at the plank's own index. Play frees the planks and switches the extra trigger on, and Restore
 * reverses both.
 */
#include "game/duel/traps/lava_hole_trap.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"

namespace Game::Trap {

void LavaHoleTrap::Awake() {
  plankPoses_.clear();
  for (auto& plank : planksRigidbodies) {
    PlankPose pose;
    if (plank) pose = {plank->Transform().LocalPosition(), plank->Transform().LocalRotation()};
    // Empty slots store a default pose as well, which keeps the two vectors aligned.
    plankPoses_.push_back(pose);
  }
}

void LavaHoleTrap::Prepare() { TrapBase::Prepare(); }

void LavaHoleTrap::Play() {
  if (auto* trigger = additionalBreakTrigger.Get()) trigger->SetEnabled(true);
  for (auto& plank : planksRigidbodies) {
    if (!plank) continue;
    plank->SetIsKinematic(false);
    // Separate draws fix the order x, y, z, since C++ leaves the order of function arguments open.
    // Draws of 0.2, 0.5 and 1 give a spin of (1, 2.5, 5).
    const float x = ::Engine::Random::Value();
    const float y = ::Engine::Random::Value();
    const float z = ::Engine::Random::Value();
    plank->SetAngularVelocity(glm::vec3(x, y, z) * kTumble);
  }
  TrapBase::Play();
}

void LavaHoleTrap::Restore() {
  if (auto* trigger = additionalBreakTrigger.Get()) trigger->SetEnabled(false);
  for (std::size_t i = 0; i < planksRigidbodies.size(); ++i) {
    auto* plank = planksRigidbodies[i].Get();
    if (plank == nullptr) continue;
    plank->SetIsKinematic(true);
    if (i < plankPoses_.size()) {
      plank->Transform().SetLocalPosition(plankPoses_[i].localPosition);
      plank->Transform().SetLocalRotation(plankPoses_[i].localRotation);
    }
    plank->SetVelocity(glm::vec3(0.0f));
    plank->SetAngularVelocity(glm::vec3(0.0f));
  }
  TrapBase::Restore();
}

void LavaHoleTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(planksRigidbodies);
  remap(additionalBreakTrigger);
}

}  // namespace Game::Trap
