#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/render/material_property_block.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Engine {
class BoxCollider;
class MeshFilter;
class MeshRenderer;
class RefRemap;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Game::Car {

class CarObject;
class CarPieces;

// The one wreck piece of a match, under the match object: set up from the broken car's rope
// templates, it hangs on the rope and the winner drags it along. It holds one renderer, mesh filter
// and box collider for every rope template a car may have, matched by index.
class CarSinglePiece : public ::Engine::Behaviour {
 public:
  static constexpr float kRestoreDuration = 0.25f;

  ::Engine::Ref<::Engine::Transform> hook;

  CarSinglePiece() = default;
  // A copy finds its own slots.
  CarSinglePiece(const CarSinglePiece& other);

  // Takes the templates' meshes, materials and the car's paint, the pieces' hook and pose and the
  // model body's scale, then turns dynamic. Templates beyond the slots are left out with a warning.
  void Set(CarPieces& pieces, glm::vec3 localScale, CarObject& car);
  // Shrinks to nothing, stops, turns kinematic and hides. A piece that is gone by then is left be.
  void Restore();

  ::Engine::Rigidbody* Body() const;
  int SlotCount() const { return static_cast<int>(renderers_.size()); }

 protected:
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  // The slots and the body; a wreck built hidden collects them when it is first set up.
  void CollectSlots();

  std::vector<::Engine::Ref<::Engine::MeshRenderer>> renderers_;
  std::vector<::Engine::Ref<::Engine::MeshFilter>> meshFilters_;
  std::vector<::Engine::Ref<::Engine::BoxCollider>> boxColliders_;
  ::Engine::Ref<::Engine::Rigidbody> rb_;
  ::Engine::MaterialPropertyBlock propertyBlock_;
  ::Engine::Tween restoreTween_;
  bool slotsCollected_ = false;
};

}  // namespace Game::Car
