#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Transform;

// The ordered children of a transform, or the roots of a scene. Objects come and go all the time
// (map chunks, traps, car pieces), so removal must not shift the rest: a removed entry leaves a
// hole, a Fenwick tree over the live entries turns a position into an entry and back in
// logarithmic time while holes exist, and the holes are closed up once they outnumber the live
// entries. Without holes, positions are read directly. Each transform keeps its slot, so finding
// it is one load.
class SiblingList {
 public:
  std::size_t Size() const { return live_; }
  bool Empty() const { return live_ == 0; }

  // The entry at the position among the live ones, in sibling order.
  Transform& At(std::size_t index) const;
  // The position of an entry of this list.
  std::size_t IndexOf(const Transform& transform) const;
  bool Contains(const Transform& transform) const;

  void PushBack(Transform& transform);
  // Puts the entry before the one now at index; an index past the end appends.
  void Insert(std::size_t index, Transform& transform);
  // Takes the entry out; nothing when it is not in this list.
  void Erase(Transform& transform);

  // Calls f(Transform&) for every entry in order. f must not change the list.
  template <typename F>
  void ForEach(F&& f) const {
    for (Transform* entry : slots_) {
      if (entry != nullptr) f(*entry);
    }
  }
  std::vector<Transform*> Snapshot() const;

 private:
  bool HasHoles() const { return live_ != slots_.size(); }
  // Live entries in slots [0, end).
  std::size_t LiveBefore(std::size_t end) const;
  void Rebuild(std::vector<Transform*> ordered);

  std::vector<Transform*> slots_;   // null where an entry was removed
  std::vector<std::uint32_t> tree_;  // 1-based Fenwick tree over "slot is live"
  std::size_t live_ = 0;
};

}  // namespace Engine
