/*
 * Dresses one reusable wreck object as the rope parts of whichever car broke, and shrinks it away
 * afterwards. Set fills slots from the templates of CarPieces, takes over the pieces' pose and
 * lets physics move the body; Restore runs a tween whose completion stops the body and hides the
 * object. The slots are gathered in Awake, or in Set when that runs first.
 */
#include "game/duel/car/car_single_piece.h"

#include <algorithm>
#include <string>

#include "engine/core/console.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_pieces.h"

namespace Game::Car {

CarSinglePiece::CarSinglePiece(const CarSinglePiece& other) : Behaviour(other), hook(other.hook) {}

void CarSinglePiece::RemapReferences(const ::Engine::RefRemap& remap) { remap(hook); }

void CarSinglePiece::Awake() { CollectSlots(); }

// The lists are emptied first, so an Awake that follows an early Set rebuilds them instead of
// doubling them.
void CarSinglePiece::CollectSlots() {
  slotsCollected_ = true;
  renderers_.clear();
  meshFilters_.clear();
  boxColliders_.clear();
  // Index i means the same object in all three lists only while every slot object carries a
  // renderer, a mesh filter and a box collider.
  for (auto* renderer : GameObject().GetComponentsInChildren<::Engine::MeshRenderer>(true)) renderers_.emplace_back(renderer);
  for (auto* filter : GameObject().GetComponentsInChildren<::Engine::MeshFilter>(true)) meshFilters_.emplace_back(filter);
  for (auto* box : GameObject().GetComponentsInChildren<::Engine::BoxCollider>(true)) boxColliders_.emplace_back(box);
  rb_ = GameObject().GetComponentInChildren<::Engine::Rigidbody>(true);
  propertyBlock_.Clear();
}

::Engine::Rigidbody* CarSinglePiece::Body() const { return rb_.Get(); }

void CarSinglePiece::Set(CarPieces& pieces, glm::vec3 localScale, CarObject& car) {
  if (!slotsCollected_) CollectSlots();
  // A shrink still running would hide the wreck just set up.
  restoreTween_.Kill();
  // Every slot is hidden before any is filled, so a car with two templates does not show the third
  // part of the car before it.
  for (auto& ref : renderers_) {
    if (auto* renderer = ref.Get()) renderer->GameObject().SetActive(false);
  }
  const auto& templates = pieces.toRopePieces;
  // The shortest list sets the limit: 4 renderers, 4 filters and 3 boxes make 3 slots, and 5
  // templates would then lose 2.
  const std::size_t slots = std::min({renderers_.size(), meshFilters_.size(), boxColliders_.size()});
  if (templates.size() > slots) {
    ::Engine::Console::Warning("The wreck piece has " + std::to_string(slots) + " slots for " +
                                   std::to_string(templates.size()) + " rope pieces of " + car.GameObject().Name() +
                                   "; the rest are left out.",
                               this);
  }
  const ::Engine::MaterialPropertyBlock& paint = car.MaterialPropertyBlock();
  for (std::size_t i = 0; i < templates.size() && i < slots; ++i) {
    auto* source = templates[i].Get();
    auto* renderer = renderers_[i].Get();
    auto* filter = meshFilters_[i].Get();
    auto* box = boxColliders_[i].Get();
    if (!source || !renderer || !filter || !box) continue;
    auto* sourceRenderer = source->GetComponent<::Engine::MeshRenderer>();
    auto* sourceFilter = source->GetComponent<::Engine::MeshFilter>();
    if (sourceRenderer) renderer->SetSharedMaterials(sourceRenderer->SharedMaterials());
    filter->SetSharedMesh(sourceFilter ? sourceFilter->SharedMesh() : nullptr);
    renderer->SetPropertyBlock(paint);
    renderer->GameObject().SetActive(true);
    // Mesh bounds and a box collider's size and centre are both in local space, so they carry over
    // without conversion.
    if (const auto& mesh = filter->SharedMesh()) {
      box->SetSize(mesh->GetBounds().Size());
      box->SetCenter(mesh->GetBounds().center);
    }
    renderer->Transform().SetLocalPosition(source->Transform().LocalPosition());
    renderer->Transform().SetLocalRotation(source->Transform().LocalRotation());
  }
  if (auto* ownHook = hook.Get(); ownHook && pieces.hook) ownHook->SetLocalPosition(pieces.hook->LocalPosition());
  // Reads where the pieces stand now, so Set belongs after CarPieces::Show has moved them to the
  // car and before their restore moves them back.
  Transform().SetPositionAndRotation(pieces.Transform().Position(), pieces.Transform().Rotation());
  // Also undoes the zero scale that an earlier Restore left behind.
  Transform().SetLocalScale(localScale);
  GameObject().SetActive(true);
  // The body turns dynamic last, once its shape and pose are in place, so physics does not start
  // from the old ones.
  if (auto* body = rb_.Get()) body->SetIsKinematic(false);
}

void CarSinglePiece::Restore() {
  restoreTween_.Kill();
  ::Engine::Ref<CarSinglePiece> self(this);
  // The body is left as it is during the shrink and is stopped only at the end.
  restoreTween_ = ::Engine::Tween::Scale(Transform(), 0.0f, kRestoreDuration).OnComplete([self] {
    auto* piece = self.Get();
    if (!piece) return;
    if (auto* body = piece->rb_.Get()) {
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
      body->SetIsKinematic(true);
    }
    piece->GameObject().SetActive(false);
  });
}

}  // namespace Game::Car
