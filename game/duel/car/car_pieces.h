#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/material_property_block.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class BoxCollider;
class Collider;
class MeshRenderer;
class RefRemap;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Utils {
struct Transition;
}

namespace Game::Car {

class CarObject;

// The hidden, pre-fractured copy of a car model. The level shows it in the losing car's place;
// when a trap touches its trigger the pieces fly apart and the metal crashes.
class CarPieces : public ::Engine::Behaviour {
 public:
  // The crash routine plays this sound whatever metalCrashSound holds.
  static constexpr std::string_view kMetalCrashSound = "MetalCrash";
  static constexpr float kSoundDelay = 0.25f;
  static constexpr int kCrashSoundCount = 4;
  static constexpr float kExplosionRadius = 10.0f;
  static constexpr float kRestoreDuration = 0.25f;
  static constexpr std::string_view kTrapTag = "Trap";
  // The pieces' layer: neither the wheels' rays nor the car bodies meet it, so a shown wreck does
  // not push its own hidden car, and the pieces of a wreck the winner drags do not catch its wheels.
  static constexpr int kPiecesLayer = 21;
  // The layer of the trigger over the whole body that catches traps: it meets what the pieces meet
  // but not the pieces themselves, which sit inside it (a car's own pieces would otherwise touch it
  // every physics step).
  static constexpr int kTrapTriggerLayer = 22;

  // Model data: the parts that stay on the rope (templates for the wreck piece, hidden at
  // creation) and where the rope attaches on the wreck.
  std::vector<::Engine::Ref<::Engine::SceneObject>> toRopePieces;
  ::Engine::Ref<::Engine::Transform> hook;
  float destructionExplosionForce = 1000.0f;
  std::string metalCrashSound{kMetalCrashSound};

  // Once for every piece when the trap hits.
  ::Engine::Event<> Broke;

  CarPieces() = default;
  // A copy records its own pieces when it is created.
  CarPieces(const CarPieces& other);

  // In the breaking model's place, painted as it is.
  void Show(CarObject& car);
  // Shrinks the pieces away over kRestoreDuration, puts them back and hides the object; then the
  // completion (also when the object is gone by then).
  void Restore(std::function<void()> completed = {});

  const std::vector<::Engine::Ref<::Engine::Rigidbody>>& AllDynamicObjects() const { return allDynamicObjects_; }
  int ObjectsCount() const { return static_cast<int>(allDynamicObjects_.size()); }

 protected:
  void Awake() override;
  void OnTriggerEnter(::Engine::Collider& other) override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  struct PiecePose {
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  void Break(const ::Engine::Collider& trap);
  ::Engine::Routine PlayCrashSounds();
  void FinishRestore(const std::function<void()>& completed);

  std::vector<::Engine::Ref<::Engine::Rigidbody>> allDynamicObjects_;
  std::vector<PiecePose> piecePoses_;
  glm::vec3 worldPosition_{0.0f};
  glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  ::Engine::Ref<::Engine::BoxCollider> trigger_;
  std::vector<::Engine::Ref<::Engine::MeshRenderer>> renderers_;
  ::Engine::MaterialPropertyBlock propertyBlock_;
  std::shared_ptr<::Utils::Transition> restoreTransition_;
};

}  // namespace Game::Car
