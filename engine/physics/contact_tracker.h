#pragma once

// The touching pairs of one physics world from step to step; only engine/physics sources include this.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace Engine {

struct ColliderRecord;

// Each step it walks Bullet's contact manifolds, keys every touching pair by the two colliders'
// record ids (smaller first), sorts them and merges them with the last step's sorted list: a pair
// in both stays, a new one enters, a missing one exits. Ids grow in the order colliders entered the
// world, so the order of the callbacks is the same on every run whatever the memory layout.
//
// Every pair is tracked, so a behaviour added while two colliders touch hears Stay and later Exit,
// but contact points, impulses and callbacks are only made for pairs where one side could listen.
// The buffers are kept from step to step: a world at rest allocates nothing.
class ContactTracker {
 public:
  enum class Phase { Enter, Stay, Exit };

  // One callback round for a pair, as seen from collider a (the one with the smaller id).
  struct Change {
    std::uint64_t idA = 0;
    std::uint64_t idB = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    Phase phase = Phase::Stay;
    bool trigger = false;
    glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's
    glm::vec3 impulse{0.0f};           // on a
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
  };

  // Points this far apart still count as touching, so a resting body does not flicker between
  // enter and exit as the solver lets it hover by a hair.
  static constexpr float kContactOffset = 0.01f;

  explicit ContactTracker(const std::array<std::uint32_t, 32>& layerMasks) : layerMasks_(layerMasks) {}

  // Reads the pairs touching after a step and lists the callbacks they call for.
  void Collect(btCollisionDispatcher& dispatcher);
  std::span<const Change> Changes() const { return changes_; }
  std::span<const ContactPoint> Points() const { return points_; }

  // Forgets every pair of a collider that leaves the world. The Exit rounds that someone could hear
  // are appended to `exits`; the partners it touched are appended to `partners` (they may have to
  // wake up).
  void Drop(ColliderRecord& record, std::vector<Change>& exits, std::vector<ColliderRecord*>& partners);

  // The colliders a collider touched at the last pass (it stays in the world).
  void PartnersOf(const ColliderRecord& record, std::vector<ColliderRecord*>& partners);

  std::size_t PairCount() const { return pairs_.size() - deadPairs_; }

  // Whether a behaviour on the collider's object or on its body's object could hear a contact.
  static bool Listens(ColliderRecord& record);

 private:
  struct Part {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    std::uint32_t sequence = 0;  // order of discovery, to sort ties the same way every run
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    int index0 = -1;
    int index1 = -1;
    bool aIsFirst = true;  // a is the manifold's first object
    bool trigger = false;
  };
  struct Pair {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    bool dead = false;  // dropped since the pass that recorded it
  };

  static ColliderRecord* RecordOf(const Ref<Collider>& collider);
  // Whether the collider is still in the world as the record with this id.
  static bool StillIs(const Ref<Collider>& collider, std::uint64_t id);
  void GatherParts(btCollisionDispatcher& dispatcher);
  // Calls visit(pair) for every recorded pair that names the collider.
  template <typename Visit>
  void VisitPairsOf(std::uint64_t id, Visit&& visit);
  bool Accepts(const ColliderRecord& first, const ColliderRecord& second) const;
  void NoteTouching(ColliderRecord& record);
  bool ListensThisPass(ColliderRecord& record);
  void AddRound(const Pair& pair, ColliderRecord* a, ColliderRecord* b, Phase phase, std::size_t firstPart,
                std::size_t partCount);

  const std::array<std::uint32_t, 32>& layerMasks_;
  std::vector<Part> parts_;
  std::vector<Pair> pairs_;
  std::vector<Pair> next_;
  std::vector<Pair> lost_;
  std::vector<Change> changes_;
  std::vector<ContactPoint> points_;
  // Pairs by their second id, built when a removal first needs it after a pass.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> bySecond_;
  bool bySecondValid_ = false;
  std::size_t deadPairs_ = 0;
  std::uint64_t pass_ = 0;
};

}  // namespace Engine
