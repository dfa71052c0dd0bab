#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Engine {
struct Collision;
}

namespace Game::Car {

// A car's contacts with obstacles: every contact, and the first contact with each obstacle in a
// match (the match pays cash for those).
class CollisionDetector : public ::Engine::Behaviour {
 public:
  static constexpr std::size_t kInitialCapacity = 200;

  int obstacleLayer = 8;

  ::Engine::Event<const ::Engine::Collision&> CollisionEntered;
  ::Engine::Event<const ::Engine::Collision&> CollisionEnteredFirstTime;

  CollisionDetector();
  // A copy starts with no contacts and no subscribers.
  CollisionDetector(const CollisionDetector& other);

  // Forgets the obstacles hit, so each pays again.
  void Restore();
  std::size_t CollidedCount() const { return collidedObjects_.size(); }

 protected:
  void OnCollisionEnter(const ::Engine::Collision& collision) override;

 private:
  // Object identities (instance ids) of the obstacles hit in this match.
  std::vector<std::int64_t> collidedObjects_;
};

}  // namespace Game::Car
