#pragma once

// The wheels' part of a physics step; only engine/physics sources include this.

#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace Engine {

class PhysicsWorld;
class WheelCollider;
struct BodyRecord;
struct ColliderRecord;

// Each step, body by body: the wheels' shares of the body's mass, a ray per wheel, the suspension
// force at each grounded wheel and then the tyre impulses, solved a few rounds over the body's
// grounded wheels so that they share the grip (docs/engine-physics.md gives the model).
class WheelSolver {
 public:
  WheelSolver(const PhysicsWorld& physics, btDiscreteDynamicsWorld& world) : physics_(physics), world_(world) {}

  // Runs after the poses are in and before Bullet steps.
  void Step(std::span<WheelCollider* const> wheels, float deltaSeconds, glm::vec3 gravity);
  float SprungMass(const WheelCollider& wheel, std::span<WheelCollider* const> wheels) const;

 private:
  struct Contact {
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    glm::vec3 top{0.0f};
    glm::vec3 up{0.0f};
    float sprungMass = 0.0f;
    float extension = 0.0f;
    glm::vec3 point{0.0f};      // the ray's hit
    glm::vec3 normal{0.0f};
    glm::vec3 forward{0.0f};
    glm::vec3 side{0.0f};
    glm::vec3 application{0.0f};  // where the forces act
    ColliderRecord* ground = nullptr;
    btRigidBody* groundBody = nullptr;  // when what it stands on is a dynamic body
    float hitDistance = 0.0f;
    float load = 0.0f;
    float forwardDenominator = 0.0f;
    float sideDenominator = 0.0f;
    float forwardImpulse = 0.0f;  // accumulated over the rounds
    float sideImpulse = 0.0f;
    float brakeImpulse = 0.0f;
    float forwardSlip = 0.0f;
    float sideSlip = 0.0f;
  };

  // The record of the wheel's body, made when the body entered the world; HostOf only once Bullet
  // has taken it in.
  static BodyRecord* RecordOf(const WheelCollider& wheel);
  static BodyRecord* HostOf(const WheelCollider& wheel);
  void StepBody(BodyRecord& host, std::span<const std::pair<BodyRecord*, WheelCollider*>> wheels, float deltaSeconds,
                glm::vec3 gravity);
  void CastRay(Contact& contact, const BodyRecord& host) const;
  void SolveTyres(BodyRecord& host, float deltaSeconds);
  void Finish(const Contact& contact, float deltaSeconds) const;

  const PhysicsWorld& physics_;
  btDiscreteDynamicsWorld& world_;
  std::vector<std::pair<BodyRecord*, WheelCollider*>> order_;
  std::vector<Contact> contacts_;
};

// Shares a body's mass out over wheels at the given places (in the body's horizontal plane, from its
// centre of mass): as evenly as can be while the shares balance about the centre of mass, none below
// zero, summing to the mass.
void ShareSprungMass(float mass, std::span<const glm::vec2> places, std::span<float> shares);

}  // namespace Engine
