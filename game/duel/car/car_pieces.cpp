/*
 * Stands a pre-fractured copy in for a broken car, blows it apart and later puts it back. Awake
 * records the rest pose of each rigidbody piece and hides the object; Show moves it onto the car
 * and copies the paint; a contact tagged as a trap turns the pieces dynamic and throws them
 * outwards; Restore shrinks them, and FinishRestore returns them to the recorded poses.
 * allDynamicObjects_ and piecePoses_ are filled together and matched by index, so neither may
 * change without the other.
 */
#include "game/duel/car/car_pieces.h"

#include <string>

#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_object.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/transitions/transitions_manager.h"

namespace Game::Car {

// Subscribers of Broke and a running restore stay with the source.
CarPieces::CarPieces(const CarPieces& other)
    : Behaviour(other),
      toRopePieces(other.toRopePieces),
      hook(other.hook),
      destructionExplosionForce(other.destructionExplosionForce),
      metalCrashSound(other.metalCrashSound) {}

void CarPieces::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(toRopePieces);
  remap(hook);
}

void CarPieces::Awake() {
  propertyBlock_.Clear();
  renderers_.clear();
  for (auto* renderer : GameObject().GetComponentsInChildren<::Engine::MeshRenderer>(true)) renderers_.emplace_back(renderer);
  trigger_ = GetComponent<::Engine::BoxCollider>();
  allDynamicObjects_.clear();
  piecePoses_.clear();
  for (auto* piece : GameObject().GetComponentsInChildren<::Engine::Rigidbody>(true)) {
    allDynamicObjects_.emplace_back(piece);
    piecePoses_.push_back({piece->Transform().LocalPosition(), piece->Transform().LocalRotation()});
  }
  // Show moves the object onto the car, so the pose it was created at is kept here for
  // FinishRestore to go back to.
  worldPosition_ = Transform().Position();
  worldRotation_ = Transform().Rotation();
  for (auto& ref : toRopePieces) {
    if (auto* piece = ref.Get()) piece->SetActive(false);
  }
  // Hidden until a car breaks.
  GameObject().SetActive(false);
}

void CarPieces::Show(CarObject& car) {
  Transform().SetPositionAndRotation(car.Transform().Position(), car.Transform().Rotation());
  GameObject().SetActive(true);
  const auto& modelRenderers = car.MeshRenderers();
  auto* paint = modelRenderers.empty() ? nullptr : modelRenderers.front().Get();
  const ::Engine::MaterialPropertyBlock cleared;
  for (auto& ref : renderers_) {
    auto* renderer = ref.Get();
    if (!renderer) continue;
    // The block is emptied first, so a car without a usable first renderer leaves the pieces in
    // their own materials with no overrides from an earlier show.
    renderer->SetPropertyBlock(cleared);
    if (!paint) continue;
    renderer->SetSharedMaterial(paint->SharedMaterial());
    paint->GetPropertyBlock(propertyBlock_);
    renderer->SetPropertyBlock(propertyBlock_);
  }
}

void CarPieces::OnTriggerEnter(::Engine::Collider& other) {
  if (other.CompareTag(kTrapTag)) Break(other);
}

// One break per show: the trigger stays off until the pieces are restored.
void CarPieces::Break(const ::Engine::Collider& trap) {
  if (auto* trigger = trigger_.Get()) trigger->SetEnabled(false);
  StartRoutine(PlayCrashSounds());
  const glm::vec3 centre = trap.Transform().Position();
  for (auto& ref : allDynamicObjects_) {
    auto* piece = ref.Get();
    if (!piece) continue;
    // A kinematic body does not react to forces, so the piece must turn dynamic before the push.
    piece->SetIsKinematic(false);
    piece->AddExplosionForce(destructionExplosionForce, centre, kExplosionRadius);
    // Listeners run inside the loop, while the later pieces are still kinematic and not yet
    // pushed.
    Broke();
  }
}

// The crash always plays the shipped metal sound, whatever metalCrashSound names.
::Engine::Routine CarPieces::PlayCrashSounds() {
  // The wait comes before every sound but the first, so the four play at about 0, 0.25, 0.5 and
  // 0.75 seconds.
  for (int i = 0; i < kCrashSoundCount; ++i) {
    if (i > 0) co_await ::Engine::WaitSeconds{kSoundDelay};
    if (auto* sounds = SoundsController::Instance()) sounds->Play(kMetalCrashSound);
  }
}

void CarPieces::Restore(std::function<void()> completed) {
  ::Engine::Ref<CarPieces> self(this);
  // Holds a Ref instead of this, because the pieces may be destroyed while the shrink runs.
  auto finish = [self, completed] {
    if (auto* pieces = self.Get()) {
      pieces->FinishRestore(completed);
    } else if (completed) {
      completed();
    }
  };
  auto* transitions = ::Utils::TransitionsManager::Instance();
  // Without the scene's timers the pieces are put back at once.
  if (!transitions) return finish();
  restoreTransition_ = transitions->StartTransition(
      kRestoreDuration,
      [self](float progress) {
        auto* pieces = self.Get();
        if (!pieces) return;
        // A progress of 0.25 gives a scale of 0.75; the clamp keeps a value past 1 from turning
        // the scale negative.
        const glm::vec3 scale(1.0f - ::Engine::Mathf::Clamp01(progress));
        for (auto& ref : pieces->allDynamicObjects_) {
          if (auto* piece = ref.Get()) piece->Transform().SetLocalScale(scale);
        }
      },
      std::move(finish));
}

void CarPieces::FinishRestore(const std::function<void()>& completed) {
  restoreTransition_.reset();
  Transform().SetPositionAndRotation(worldPosition_, worldRotation_);
  for (std::size_t i = 0; i < allDynamicObjects_.size(); ++i) {
    auto* piece = allDynamicObjects_[i].Get();
    if (!piece) continue;
    auto& transform = piece->Transform();
    // Awake records no scale, so each piece comes back at 1 whatever size it was modelled at.
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalPosition(piecePoses_[i].localPosition);
    transform.SetLocalRotation(piecePoses_[i].localRotation);
    piece->SetVelocity(glm::vec3(0.0f));
    piece->SetAngularVelocity(glm::vec3(0.0f));
    piece->SetIsKinematic(true);
  }
  // Undoes the switch-off in Break, so the next show can break again.
  if (auto* trigger = trigger_.Get()) trigger->SetEnabled(true);
  // The object is hidden after the completion, so a Show called from inside it would be undone at
  // once.
  if (completed) completed();
  GameObject().SetActive(false);
}

}  // namespace Game::Car
