/*
 * Turns Bullet's contact manifolds into an ordered list of Enter, Stay and Exit rounds. Collect
 * runs after a step: GatherParts cuts the manifolds into parts sorted by id pair, and a merge with
 * the last pass's pairs fills the new pair list, the changes and their points. Between passes,
 * Drop marks a leaving collider's pairs dead and hands their Exits to the caller, while PartnersOf
 * only looks partners up. Records carry a pass number beside their touching count and listener
 * answer, so values from an older pass are recognised without clearing every record.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/bullet_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

// A body without a compound has a single shape, so child indices cannot tell colliders apart in
// it. Objects of other kinds count as single too.
bool HasOneCollider(const btCollisionObject* object) {
  return KindOf(object) != ObjectKind::Body || static_cast<const BodyRecord*>(object->getUserPointer())->compound == nullptr;
}

bool HasDynamicHost(const ColliderRecord& record) { return record.host != nullptr && !record.host->builtKinematic; }

glm::vec3 VelocityOf(const ColliderRecord& record) {
  return record.host != nullptr ? record.host->preStepVelocity : glm::vec3(0.0f);
}

// Colliders are behaviours too, but they never listen to contacts themselves.
bool ObjectHasListener(const SceneObject& object) {
  // The test is by type alone: a behaviour counts even if it is disabled or handles no contact
  // callback.
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& component = object.ComponentAt(i);
    if (ComponentCast<Behaviour>(&component) != nullptr && ComponentCast<Collider>(&component) == nullptr) {
      return true;
    }
  }
  return false;
}

// The count and the sum of the components' instance ids name the set of components: ids only grow,
// so a component added since (and still there) makes the sum larger than any set of the same size
// taken from before. Order does not matter for the question asked.
bool RefreshListening(const SceneObject& object, std::size_t& count, std::int64_t& sum, bool& listens) {
  const std::size_t now = object.ComponentCount();
  std::int64_t ids = 0;
  for (std::size_t i = 0; i < now; ++i) ids += object.ComponentAt(i).InstanceId();
  // Components 3, 7 and 9 give count 3 and sum 19. Replacing 7 with a new 12 keeps the count but
  // makes the sum 24, so the scan runs again.
  if (now != count || ids != sum) {
    count = now;
    sum = ids;
    listens = ObjectHasListener(object);
  }
  return listens;
}

}  // namespace

bool ContactTracker::Listens(ColliderRecord& record) {
  const SceneObject& own = *record.object;
  bool listens = RefreshListening(own, record.ownCount, record.ownIds, record.ownListens);
  if (record.host == nullptr) return listens;
  const SceneObject& host = record.host->owner->GameObject();
  if (&host == &own) return listens;
  if (host.InstanceId() != record.hostObject) {
    record.hostObject = host.InstanceId();
    // The cached host answer belongs to another object now. No object has this many components, so
    // the next refresh must rescan.
    record.hostCount = ~std::size_t{0};
  }
  // The host is refreshed first, so its cached answer stays current even when the collider's own
  // object already listens.
  return RefreshListening(host, record.hostCount, record.hostIds, record.hostListens) || listens;
}

bool ContactTracker::Accepts(const ColliderRecord& first, const ColliderRecord& second) const {
  if (&first == &second) return false;
  // A pair skips the mask test when either layer has no bit. Otherwise the first layer's mask must
  // contain the second's bit.
  const std::uint32_t bit = LayerBit(second.layer);
  if (bit != 0 && LayerBit(first.layer) != 0 && (layerMasks_[first.layer] & bit) == 0) return false;
  // Solid contacts are reported when something in them moves by itself.
  const bool trigger = first.builtTrigger || second.builtTrigger;
  return trigger || HasDynamicHost(first) || HasDynamicHost(second);
}

void ContactTracker::GatherParts(btCollisionDispatcher& dispatcher) {
  parts_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    // Points of one manifold nearly always name the same two children; look them up once per run.
    int lastIndex0 = -2;
    // Bullet uses -1 for a shape without parts, so -2 makes sure the first point never looks like
    // a repeat.
    int lastIndex1 = -2;
    bool lastAccepted = false;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      if (point.getDistance() > kContactOffset) continue;
      if (point.m_index0 == lastIndex0 && point.m_index1 == lastIndex1) continue;
      lastIndex0 = point.m_index0;
      lastIndex1 = point.m_index1;
      ColliderRecord* first = Identify(manifold->getBody0(), point.m_index0);
      ColliderRecord* second = Identify(manifold->getBody1(), point.m_index1);
      lastAccepted = first != nullptr && second != nullptr && Accepts(*first, *second);
      // Between two objects of one collider each, every point names the same pair.
      const bool single = HasOneCollider(manifold->getBody0()) && HasOneCollider(manifold->getBody1());
      if (!lastAccepted) {
        // Every further point would name the same rejected pair, so the rest of the manifold is
        // skipped.
        if (single) break;
        continue;
      }
      Part part;
      // Bullet may list the two objects either way round. With first id 9 and second id 4, a is
      // the second record, the key is (4, 9) and aIsFirst is false, which later flips the normal.
      part.aIsFirst = first->id < second->id;
      part.a = part.aIsFirst ? first : second;
      part.b = part.aIsFirst ? second : first;
      part.lo = part.a->id;
      part.hi = part.b->id;
      part.sequence = static_cast<std::uint32_t>(parts_.size());
      part.manifold = manifold;
      part.index0 = point.m_index0;
      part.index1 = point.m_index1;
      part.trigger = first->builtTrigger || second->builtTrigger;
      parts_.push_back(part);
      if (single) break;
    }
  }
  // std::sort does not keep equal elements in order, so the sequence number settles ties between
  // parts of one pair.
  auto before = [](const Part& x, const Part& y) { return std::tie(x.lo, x.hi, x.sequence) < std::tie(y.lo, y.hi, y.sequence); };
  // Bullet keeps its manifolds in a steady order, so from one step to the next they mostly come sorted.
  if (!std::is_sorted(parts_.begin(), parts_.end(), before)) std::sort(parts_.begin(), parts_.end(), before);
}

bool ContactTracker::ListensThisPass(ColliderRecord& record) {
  // The component walk in Listens runs once per pass for a record, however many pairs it is in.
  if (record.listenPass != pass_) {
    record.listenPass = pass_;
    record.listens = Listens(record);
  }
  return record.listens;
}

void ContactTracker::NoteTouching(ColliderRecord& record) {
  // The first pair of a pass restarts the count, so a record that touches nothing keeps an old
  // pass number and reads as not touching.
  if (record.touchingStep != pass_) {
    record.touchingStep = pass_;
    record.touching = 0;
  }
  ++record.touching;
}

void ContactTracker::AddRound(const Pair& pair, ColliderRecord* a, ColliderRecord* b, Phase phase,
                              std::size_t firstPart, std::size_t partCount) {
  Change change;
  change.idA = pair.lo;
  change.idB = pair.hi;
  change.a = pair.a;
  change.b = pair.b;
  change.phase = phase;
  change.trigger = pair.trigger;
  if (phase != Phase::Exit) change.relativeVelocity = VelocityOf(*b) - VelocityOf(*a);
  // An index stays valid when points_ grows and moves its storage, where a pointer would not.
  change.firstPoint = static_cast<std::uint32_t>(points_.size());
  if (!pair.trigger) {
    for (std::size_t p = firstPart; p < firstPart + partCount; ++p) {
      const Part& part = parts_[p];
      const btPersistentManifold& manifold = *part.manifold;
      // Bullet's normal points from its second object to its first.
      const float towardsA = part.aIsFirst ? 1.0f : -1.0f;
      for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& point = manifold.getContactPoint(j);
        // One manifold can mix several child pairs and points too far apart to count; this keeps
        // those of the current part.
        if (point.getDistance() > kContactOffset || point.m_index0 != part.index0 || point.m_index1 != part.index1) continue;
        // With aIsFirst false, a normal of (0, 1, 0) becomes (0, -1, 0), and an applied impulse of
        // 3 adds (0, -3, 0) to the total on a.
        const glm::vec3 normal = FromBullet(point.m_normalWorldOnB) * towardsA;
        ContactPoint contact;
        contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        contact.normal = normal;
        contact.separation = point.getDistance();
        contact.thisCollider = a->owner;
        contact.otherCollider = b->owner;
        points_.push_back(contact);
        change.impulse += normal * point.getAppliedImpulse();
      }
    }
  }
  change.pointCount = static_cast<std::uint32_t>(points_.size()) - change.firstPoint;
  changes_.push_back(std::move(change));
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  GatherParts(dispatcher);
  // The number must move on before the merge, or NoteTouching would add to the last pass's counts
  // and ListensThisPass would reuse its answers.
  ++pass_;
  next_.clear();
  changes_.clear();
  points_.clear();
  lost_.clear();
  std::size_t previous = 0;
  std::size_t part = 0;
  auto key = [](const auto& x) { return std::pair(x.lo, x.hi); };
  while (part < parts_.size() || previous < pairs_.size()) {
    // Drop has already dealt with the Exit of a dead pair, so it must neither exit again nor turn
    // a new contact into a Stay.
    if (previous < pairs_.size() && pairs_[previous].dead) {
      ++previous;
      continue;
    }
    const bool hasPart = part < parts_.size();
    const bool hasPrevious = previous < pairs_.size();
    // Both lists are sorted by key, so one walk is enough. Old pairs (1,2), (1,5) and new parts
    // (1,2), (3,7) give Stay for (1,2), a lost (1,5) and Enter for (3,7).
    if (hasPrevious && (!hasPart || key(pairs_[previous]) < key(parts_[part]))) {
      // Lost this step: the two colliders are still in the world (a leaving one is dropped at once).
      const Pair& lost = pairs_[previous++];
      if (StillIs(lost.a, lost.lo) && StillIs(lost.b, lost.hi) && (Listens(*RecordOf(lost.a)) || Listens(*RecordOf(lost.b)))) {
        lost_.push_back(lost);
      }
      continue;
    }
    // Touching now: the run of parts with this key.
    const std::size_t first = part;
    ColliderRecord* a = parts_[part].a;
    ColliderRecord* b = parts_[part].b;
    bool trigger = false;
    while (part < parts_.size() && key(parts_[part]) == key(parts_[first])) trigger |= parts_[part++].trigger;
    // Smaller old keys were consumed above, so the old pair at the front either equals this key or
    // comes after it.
    const bool kept = hasPrevious && key(pairs_[previous]) == key(parts_[first]);
    if (kept) ++previous;
    Pair& pair = next_.emplace_back();
    pair.lo = a->id;
    pair.hi = b->id;
    pair.trigger = trigger;
    pair.a = a->self;
    pair.b = b->self;
    NoteTouching(*a);
    NoteTouching(*b);
    if (ListensThisPass(*a) || ListensThisPass(*b)) AddRound(pair, a, b, kept ? Phase::Stay : Phase::Enter, first, part - first);
  }
  // Exits after the pairs that touch, as each step reports them.
  for (const Pair& lost : lost_) AddRound(lost, RecordOf(lost.a), RecordOf(lost.b), Phase::Exit, 0, 0);
  // Pairs were appended in key order, which the binary search in VisitPairsOf relies on. The swap
  // also keeps both buffers' capacity. Positions have changed, so the index by second id is out of
  // date.
  pairs_.swap(next_);
  deadPairs_ = 0;
  bySecondValid_ = false;
}

template <typename Visit>
void ContactTracker::VisitPairsOf(std::uint64_t id, Visit&& visit) {
  // Pairs where it is the first collider are one run of the sorted list.
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id, [](const Pair& pair, std::uint64_t key) { return pair.lo < key; });
  for (; it != pairs_.end() && it->lo == id; ++it) {
    if (!it->dead) visit(*it);
  }
  if (!bySecondValid_) {
    bySecond_.clear();
    for (std::uint32_t i = 0; i < pairs_.size(); ++i) bySecond_.emplace_back(pairs_[i].hi, i);
    std::sort(bySecond_.begin(), bySecond_.end());
    bySecondValid_ = true;
  }
  // Index 0 is the lowest position, so the search lands on the first entry for this id. With pairs
  // (1,5), (2,5), (5,8), id 5 gets (5,8) from the first loop and the other two here.
  auto second = std::lower_bound(bySecond_.begin(), bySecond_.end(), std::pair<std::uint64_t, std::uint32_t>(id, 0));
  for (; second != bySecond_.end() && second->first == id; ++second) {
    if (!pairs_[second->second].dead) visit(pairs_[second->second]);
  }
}

ColliderRecord* ContactTracker::RecordOf(const Ref<Collider>& collider) {
  const Collider* live = collider.Get();
  return live != nullptr ? live->record_ : nullptr;
}

bool ContactTracker::StillIs(const Ref<Collider>& collider, std::uint64_t id) {
  const ColliderRecord* record = RecordOf(collider);
  // A collider can leave and return under a new record; comparing ids keeps it from passing for
  // the old one.
  return record != nullptr && record->id == id;
}

void ContactTracker::PartnersOf(const ColliderRecord& record, std::vector<ColliderRecord*>& partners) {
  // A count from an older pass says nothing about the current pairs, so it is treated as zero.
  if (record.touchingStep != pass_ || record.touching == 0) return;
  VisitPairsOf(record.id, [&](Pair& pair) {
    if (ColliderRecord* partner = RecordOf(pair.lo == record.id ? pair.b : pair.a)) partners.push_back(partner);
  });
}

void ContactTracker::Drop(ColliderRecord& record, std::vector<Change>& exits, std::vector<ColliderRecord*>& partners) {
  if (record.touchingStep != pass_ || record.touching == 0) return;
  VisitPairsOf(record.id, [&](Pair& pair) {
    // The pair is flagged, not erased: erasing would shift the positions held in bySecond_ while
    // they are being walked.
    pair.dead = true;
    ++deadPairs_;
    ColliderRecord* partner = RecordOf(pair.lo == record.id ? pair.b : pair.a);
    // Once its last partner has gone, the count reaches zero and a later Drop of this partner
    // returns at once.
    if (partner != nullptr && partner->touchingStep == pass_ && partner->touching > 0) --partner->touching;
    if (partner != nullptr) partners.push_back(partner);
    // This leaves only the visit for this pair. It comes after the bookkeeping, so an unheard pair
    // is still forgotten and its partner still reported.
    if (!Listens(record) && (partner == nullptr || !Listens(*partner))) return;
    Change change;
    change.idA = pair.lo;
    change.idB = pair.hi;
    change.a = pair.a;
    change.b = pair.b;
    change.phase = Phase::Exit;
    change.trigger = pair.trigger;
    exits.push_back(std::move(change));
  });
  record.touching = 0;
}

}  // namespace Engine
