#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/math/color.h"

namespace Engine {
class Material;
class Mesh;
class ParticleSystem;
class Rigidbody;
class SceneObject;
class BoxCollider;
}  // namespace Engine

namespace Game::Content::Parts {

// The collision layers the duel's content uses.
inline constexpr int kObstacleLayer = 8;
inline constexpr int kGroundLayer = 9;
// A crate stack's trigger: it waits for a car body and does not meet the stack's own crates, which
// sit inside it on the obstacle layer (they would touch it every physics step).
inline constexpr int kObstacleTriggerLayer = 23;
inline constexpr const char* kTrapTag = "Trap";

std::shared_ptr<Engine::Material> Paint(const std::string& name, Engine::Color color);

// An empty child at a local position.
Engine::SceneObject& Node(Engine::SceneObject& parent, const std::string& name, glm::vec3 position = glm::vec3(0.0f));
// A drawn mesh without a collider.
Engine::SceneObject& Shape(Engine::SceneObject& parent, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                           const std::shared_ptr<Engine::Material>& paint, glm::vec3 position);
// A drawn box with a box collider of its size.
Engine::SceneObject& Block(Engine::SceneObject& parent, const std::string& name, glm::vec3 size,
                           const std::shared_ptr<Engine::Material>& paint, glm::vec3 position, int layer = 0);
// A box that the physics moves, kinematic until let go.
Engine::Rigidbody& Loose(Engine::SceneObject& parent, const std::string& name, glm::vec3 size,
                         const std::shared_ptr<Engine::Material>& paint, glm::vec3 position, float mass,
                         bool kinematic = true);
// An invisible trigger box tagged "Trap": a car that enters it is caught.
Engine::BoxCollider& TrapVolume(Engine::SceneObject& parent, const std::string& name, glm::vec3 size,
                                glm::vec3 position, bool enabled = true);

enum class Effect { Explosion, Smoke, Fire, Dust, Sparkles };
// A particle effect that waits to be played, with its own fixed seed (it draws nothing from the
// shared sequence).
Engine::ParticleSystem& Particles(Engine::SceneObject& parent, const std::string& name, Effect effect,
                                  glm::vec3 position = glm::vec3(0.0f));

}  // namespace Game::Content::Parts
