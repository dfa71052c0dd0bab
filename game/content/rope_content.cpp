#include "game/content/rope_content.h"

#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "game/content/prefab_parts.h"
#include "game/duel/rope/bone_rope.h"

namespace Game::Content {

namespace {
constexpr float kSegmentThickness = 0.3f;
constexpr float kCapsuleRadius = 0.2f;
const Engine::Color kRopeColour{0.36f, 0.25f, 0.14f, 1.0f};
}  // namespace

Game::Rope::BoneRope& AddRope(Engine::SceneObject& match) {
  auto& rope = Parts::Node(match, "Rope");
  // Shown at half scale: a bone's unit segment stretched to twice a gap spans that gap.
  rope.Transform().SetLocalScale(glm::vec3(0.0f));
  auto paint = Parts::Paint("Rope", kRopeColour);
  // The segment runs from the bone's origin along +z, the way the bone faces (back to the one
  // before it), so stretching the bone along z makes it reach that far.
  auto segment = Engine::Mesh::CreateBox({kSegmentThickness, kSegmentThickness, 1.0f});
  for (int i = 0; i < kRopeBones; ++i) {
    auto& bone = Parts::Node(rope, "Bone" + std::to_string(i));
    Parts::Shape(bone, "Segment", segment, paint, {0.0f, 0.0f, 0.5f});
  }
  // A trigger: the rope carries no force, and the cars must not run into it.
  auto& capsule = rope.AddComponent<Engine::CapsuleCollider>();
  capsule.SetDirection(Engine::CapsuleCollider::Axis::Z);
  capsule.SetRadius(kCapsuleRadius);
  capsule.SetIsTrigger(true);
  auto& boneRope = rope.AddComponent<Game::Rope::BoneRope>();
  boneRope.capsuleCollider = &capsule;
  return boneRope;
}

}  // namespace Game::Content
