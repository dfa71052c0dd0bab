/*
 * Makes a wheel's mesh, dust and skid mark follow its wheel collider, and steps its steering
 * angle. Awake finds the parts and records the rest values that Restore returns to. The public
 * flags and target angle take effect at the next update call, and isBurningGum drives both the
 * mesh spin and the marks.
 */
#include "game/duel/car/car_wheel.h"

#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/skid_mark.h"
#include "game/duel/car/skid_marks_pool.h"
#include "game/foundation/utils/node_extensions.h"

namespace Game::Car {

CarWheel::CarWheel(const CarWheel& other)
    : Behaviour(other),
      turningWheelDelta(other.turningWheelDelta),
      targetWheelAngle(other.targetWheelAngle),
      isBurningGum(other.isBurningGum),
      ommitIsGrounded(other.ommitIsGrounded) {}

void CarWheel::Awake() {
  ::Utils::NodeExtensions::SetLayerRecursively(GameObject(), kWheelLayer);
  initTurningDelta_ = turningWheelDelta;
  wheelCollider_ = GetComponent<::Engine::WheelCollider>();
  mesh_.Reset();
  if (Transform().ChildCount() > 0) {
    // The mesh is picked by position, so the visual wheel must stay the first child.
    mesh_ = &Transform().GetChild(0);
    meshLocalPosition_ = mesh_->LocalPosition();
    meshLocalRotation_ = mesh_->LocalRotation();
  }
  dust_ = GameObject().GetComponentInChildren<::Engine::ParticleSystem>(true);
  skidMarkHolder_.Reset();
  if (auto* dust = dust_.Get()) skidMarkHolder_ = &dust->Transform();
}

::Engine::WheelCollider* CarWheel::WheelCollider() const { return wheelCollider_.Get(); }
::Engine::Transform* CarWheel::Mesh() const { return mesh_.Get(); }

void CarWheel::UpdateWorldPose() {
  auto* collider = wheelCollider_.Get();
  auto* mesh = mesh_.Get();
  if (!collider || !mesh) return;
  glm::vec3 position;
  glm::quat rotation;
  collider->GetWorldPose(position, rotation);
  // While burning, only the collider's position is used; the mesh turns a fixed step per call, so
  // it spins even when the car stands still.
  if (isBurningGum) {
    mesh->SetPosition(position);
    mesh->Rotate(glm::vec3(kBurningGumSpinDegrees, 0.0f, 0.0f));
  } else {
    mesh->SetPositionAndRotation(position, rotation);
  }
}

void CarWheel::SkidMarkUpdate() {
  auto* collider = wheelCollider_.Get();
  auto* dust = dust_.Get();
  // With ommitIsGrounded set, a wheel in the air or without a collider counts as touching.
  const bool touching = ommitIsGrounded || (collider && collider->IsGrounded());
  if (touching && isBurningGum) {
    // One mark serves the whole burn; without a pool the flag stays false and the next update
    // tries again.
    if (!hasSkidMark_) TakeSkidMark();
    if (dust && !dust->IsPlaying()) dust->Play();
    auto* mark = skidMark_.Get();
    auto* holder = skidMarkHolder_.Get();
    if (mark && holder) mark->Transform().SetPositionAndRotation(holder->Position(), holder->Rotation());
  } else {
    if (dust && dust->IsPlaying()) dust->Stop();
    LetGoOfSkidMark();
  }
}

void CarWheel::UpdateSteeringAngle() {
  auto* collider = wheelCollider_.Get();
  if (!collider) return;
  // Turns by at most turningWheelDelta per call: from 10 towards 30 with a delta of 5 it takes
  // four calls.
  collider->SetSteerAngle(::Engine::Mathf::MoveTowards(collider->SteerAngle(), targetWheelAngle, turningWheelDelta));
}

void CarWheel::Restore() {
  isBurningGum = false;
  targetWheelAngle = 0.0f;
  turningWheelDelta = initTurningDelta_;
  UpdateWorldPose();
  if (auto* mesh = mesh_.Get()) {
    // Written after UpdateWorldPose, so the creation pose replaces the one taken from the
    // collider.
    mesh->SetLocalPosition(meshLocalPosition_);
    mesh->SetLocalRotation(meshLocalRotation_);
  }
  if (auto* dust = dust_.Get()) dust->Stop(true, ::Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  // The wheel drops its mark before the pool is restored, so it cannot go on moving one that has
  // been taken back.
  LetGoOfSkidMark();
  if (auto* pool = SkidMarksPool::Instance()) pool->Restore();
}

// A scene without the pool leaves no marks.
void CarWheel::TakeSkidMark() {
  auto* pool = SkidMarksPool::Instance();
  if (!pool || !pool->pool.IsInited()) return;
  skidMark_ = &pool->pool.GetItem();
  hasSkidMark_ = true;
}

// The mark stays where it was left, with its trail, until the pool takes every mark back.
void CarWheel::LetGoOfSkidMark() {
  skidMark_.Reset();
  hasSkidMark_ = false;
}

}  // namespace Game::Car
