/*
 * Builders for the pieces that game objects are put together from: materials, empty nodes, drawn
 * boxes, physics bodies, trigger volumes and particle effects. They stack on one another: Node
 * creates and parents the object, Shape adds the drawing, Block adds the collider and Loose adds
 * the rigidbody, while TrapVolume and Particles start from a bare Node. Each one returns a
 * reference to what it made, so that the caller can go on setting it up. No state is kept between
 * calls.
 */
#include "game/content/prefab_parts.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace Game::Content::Parts {

// Makes a new material on every call, even for a name used before. To let several parts share one
// material, call this once and pass the same pointer to each of them.
std::shared_ptr<Engine::Material> Paint(const std::string& name, Engine::Color color) {
  auto material = std::make_shared<Engine::Material>();
  material->SetName(name);
  material->SetMainColor(color);
  return material;
}

// The parent is set first, without keeping the world placement, and the position afterwards, so
// that the position is read in the parent's space.
Engine::SceneObject& Node(Engine::SceneObject& parent, const std::string& name, glm::vec3 position) {
  auto& node = Engine::SceneObject::Create(name);
  node.Transform().SetParent(&parent.Transform(), false);
  node.Transform().SetLocalPosition(position);
  return node;
}

// The mesh and the material are attached as shared ones, so a caller may hand the same pointers to
// many shapes, and a later change to the material shows on all of them.
Engine::SceneObject& Shape(Engine::SceneObject& parent, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                           const std::shared_ptr<Engine::Material>& paint, glm::vec3 position) {
  auto& shape = Node(parent, name, position);
  shape.AddComponent<Engine::MeshFilter>().SetSharedMesh(std::move(mesh));
  shape.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(paint);
  return shape;
}

// One size feeds both the mesh and the collider, so what is seen and what is hit stay equal. Scale
// or resize one later and the other must follow.
Engine::SceneObject& Block(Engine::SceneObject& parent, const std::string& name, glm::vec3 size,
                           const std::shared_ptr<Engine::Material>& paint, glm::vec3 position, int layer) {
  auto& block = Shape(parent, name, Engine::Mesh::CreateBox(size), paint, position);
  block.AddComponent<Engine::BoxCollider>().SetSize(size);
  block.SetLayer(layer);
  return block;
}

Engine::Rigidbody& Loose(Engine::SceneObject& parent, const std::string& name, glm::vec3 size,
                         const std::shared_ptr<Engine::Material>& paint, glm::vec3 position, float mass,
                         bool kinematic) {
  // No layer is passed on, so the body lands on Block's default layer 0. A caller that wants it
  // among the obstacles must set the layer itself.
  auto& body = Block(parent, name, size, paint, position).AddComponent<Engine::Rigidbody>();
  body.SetMass(mass);
  body.SetIsKinematic(kinematic);
  return body;
}

// Built from a bare Node, with no mesh or renderer, which is why nothing is drawn. The collider is
// returned rather than the object, so that a caller who starts it disabled can arm it later.
Engine::BoxCollider& TrapVolume(Engine::SceneObject& parent, const std::string& name, glm::vec3 size,
                                glm::vec3 position, bool enabled) {
  auto& volume = Node(parent, name, position);
  volume.SetTag(kTrapTag);
  auto& box = volume.AddComponent<Engine::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  box.SetEnabled(enabled);
  return box;
}

Engine::ParticleSystem& Particles(Engine::SceneObject& parent, const std::string& name, Effect effect,
                                  glm::vec3 position) {
  auto& system = Node(parent, name, position).AddComponent<Engine::ParticleSystem>();
  system.main.playOnAwake = false;
  system.useAutoRandomSeed = false;
  // The seed comes from the effect's place in the enum: Explosion gets 11, Smoke 12, up to
  // Sparkles with 15. Reordering the enum changes how the effects look, and two systems of the
  // same effect share a seed.
  system.randomSeed = static_cast<std::uint32_t>(effect) + 11u;
  system.main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  // There is no default branch: an effect added to the enum without a case here keeps just the
  // common settings above.
  switch (effect) {
    case Effect::Explosion:
      system.main.loop = false;
      system.main.duration = 1.0f;
      system.main.startLifetime = Engine::MinMaxCurve(0.5f, 1.0f);
      system.main.startSpeed = Engine::MinMaxCurve(6.0f, 14.0f);
      system.main.startSize = Engine::MinMaxCurve(0.6f, 1.6f);
      system.main.startColor = Engine::MinMaxGradient({1.0f, 0.85f, 0.2f, 1.0f}, {0.9f, 0.25f, 0.05f, 1.0f});
      // With no steady rate, all 60 particles come from the burst at time zero. The last is gone
      // after at most 1 second, the longest lifetime.
      system.emission.rateOverTime = 0.0f;
      system.emission.bursts = {{0.0f, Engine::MinMaxCurve(60.0f)}};
      system.shape.shapeType = Engine::ParticleSystemShapeType::Sphere;
      system.shape.radius = 1.0f;
      break;
    case Effect::Smoke:
      system.main.loop = false;
      system.main.duration = 1.5f;
      system.main.startLifetime = Engine::MinMaxCurve(1.0f, 2.0f);
      system.main.startSpeed = Engine::MinMaxCurve(1.0f, 3.0f);
      system.main.startSize = Engine::MinMaxCurve(0.8f, 1.8f);
      system.main.startColor = Engine::MinMaxGradient({0.55f, 0.55f, 0.55f, 0.8f}, {0.35f, 0.35f, 0.35f, 0.6f});
      // Thirty a second over a duration of 1.5 seconds gives about 45 puffs. The last can linger
      // for 2 seconds after emission ends.
      system.emission.rateOverTime = 30.0f;
      break;
    case Effect::Fire:
      system.main.loop = true;
      system.main.startLifetime = Engine::MinMaxCurve(0.4f, 0.8f);
      system.main.startSpeed = Engine::MinMaxCurve(6.0f, 10.0f);
      system.main.startSize = Engine::MinMaxCurve(0.5f, 1.2f);
      system.main.startColor = Engine::MinMaxGradient({1.0f, 0.8f, 0.1f, 1.0f}, {1.0f, 0.2f, 0.0f, 1.0f});
      // Fire loops until it is stopped. With lifetimes of 0.4 to 0.8 seconds, this rate keeps
      // roughly 32 to 64 flames alive at a time.
      system.emission.rateOverTime = 80.0f;
      system.shape.angle = 12.0f;
      break;
    case Effect::Dust:
      system.main.loop = false;
      system.main.duration = 1.0f;
      system.main.startLifetime = Engine::MinMaxCurve(0.8f, 1.5f);
      system.main.startSpeed = Engine::MinMaxCurve(2.0f, 5.0f);
      system.main.startSize = Engine::MinMaxCurve(0.6f, 1.4f);
      system.main.startColor = Engine::MinMaxGradient({0.7f, 0.6f, 0.45f, 0.8f}, {0.55f, 0.45f, 0.3f, 0.6f});
      system.emission.rateOverTime = 0.0f;
      system.emission.bursts = {{0.0f, Engine::MinMaxCurve(40.0f)}};
      system.shape.shapeType = Engine::ParticleSystemShapeType::Box;
      // The cloud rises from a wide, flat box instead of a point, so the dust starts spread over
      // the ground.
      system.shape.scale = {6.0f, 0.5f, 4.0f};
      break;
    case Effect::Sparkles:
      system.main.loop = false;
      system.main.duration = 0.8f;
      system.main.startLifetime = Engine::MinMaxCurve(0.6f, 1.2f);
      system.main.startSpeed = Engine::MinMaxCurve(4.0f, 9.0f);
      system.main.startSize = Engine::MinMaxCurve(0.2f, 0.5f);
      system.main.startColor = Engine::MinMaxGradient({1.0f, 0.9f, 0.3f, 1.0f}, {0.3f, 0.8f, 1.0f, 1.0f});
      // Gravity pulls the sparkles back down after the burst; the other effects leave this setting
      // alone.
      system.main.gravityModifier = 1.0f;
      system.emission.rateOverTime = 0.0f;
      system.emission.bursts = {{0.0f, Engine::MinMaxCurve(30.0f)}};
      break;
  }
  return system;
}

}  // namespace Game::Content::Parts
