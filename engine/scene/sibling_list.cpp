/*
 * Keeps transforms in sibling order while entries come and go. slots_, tree_, live_ and each
 * entry's siblingSlot_ describe one state and have to change together. PushBack and Erase patch
 * the tree, while Insert and compaction take a Snapshot and let Rebuild renumber everything.
 */
#include "engine/scene/sibling_list.h"

#include <algorithm>
#include <bit>

#include "engine/core/checks.h"
#include "engine/scene/transform.h"

namespace Engine {

namespace {
// Closing holes in a short list saves nothing worth the pass.
constexpr std::size_t kMinCompact = 32;

// Lowest set bit, the number of slots a tree node covers: 12 (binary 1100) gives 4, so node 12
// counts slots 8 to 11.
constexpr std::size_t LowBit(std::size_t i) { return i & (~i + 1); }
}  // namespace

std::size_t SiblingList::LiveBefore(std::size_t end) const {
  std::size_t sum = 0;
  for (std::size_t i = end; i > 0; i -= LowBit(i)) sum += tree_[i];
  return sum;
}

Transform& SiblingList::At(std::size_t index) const {
#if ENGINE_CHECKS
  if (index >= live_) detail::CheckFailed("A child or root index past the end of its list was read");
#endif
  if (!HasHoles()) return *slots_[index];
  // The slot holding the (index + 1)-th live entry, found by descending the tree.
  std::size_t position = 0;
  std::size_t remaining = index + 1;
  const std::size_t n = slots_.size();
  // With slots A, null, B, C, D and index 1, remaining starts at 2. Node 4 holds 3, too many to
  // skip; node 2 holds 1, so position becomes 2 and remaining 1; node 3 holds 1, so the search
  // ends at slot 2, B.
  for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
    if (position + step <= n && tree_[position + step] < remaining) {
      position += step;
      remaining -= tree_[position];
    }
  }
  return *slots_[position];
}

std::size_t SiblingList::IndexOf(const Transform& transform) const {
  const std::size_t slot = transform.siblingSlot_;
  return HasHoles() ? LiveBefore(slot) : slot;
}

bool SiblingList::Contains(const Transform& transform) const {
  // kUnlinked fails the range check, and a slot number from another list fails the pointer
  // comparison.
  const std::size_t slot = transform.siblingSlot_;
  return slot < slots_.size() && slots_[slot] == &transform;
}

void SiblingList::PushBack(Transform& transform) {
  slots_.push_back(&transform);
  const std::size_t i = slots_.size();
  // A new node covers slots (i - lowbit(i), i]: its own entry and the live ones before it there.
  tree_.resize(i + 1);
  tree_[i] = static_cast<std::uint32_t>(1 + LiveBefore(i - 1) - LiveBefore(i - LowBit(i)));
  transform.siblingSlot_ = static_cast<std::uint32_t>(i - 1);
  ++live_;
}

void SiblingList::Insert(std::size_t index, Transform& transform) {
  if (index >= live_) {
    PushBack(transform);
    return;
  }
  auto ordered = Snapshot();
  ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(index), &transform);
  Rebuild(std::move(ordered));
}

void SiblingList::Erase(Transform& transform) {
  if (!Contains(transform)) return;
  const std::size_t slot = transform.siblingSlot_;
  slots_[slot] = nullptr;
  for (std::size_t i = slot + 1; i < tree_.size(); i += LowBit(i)) --tree_[i];
  transform.siblingSlot_ = Transform::kUnlinked;
  --live_;
  if (live_ == 0) {
    slots_.clear();
    tree_.clear();
  } else if (slots_.size() >= kMinCompact && live_ * 2 < slots_.size()) {
    // With 32 slots this first runs when 15 entries are left; 16 is exactly half and waits.
    Rebuild(Snapshot());
  }
}

std::vector<Transform*> SiblingList::Snapshot() const {
  std::vector<Transform*> entries;
  entries.reserve(live_);
  ForEach([&](Transform& entry) { entries.push_back(&entry); });
  return entries;
}

void SiblingList::Rebuild(std::vector<Transform*> ordered) {
  slots_ = std::move(ordered);
  live_ = slots_.size();
  tree_.assign(live_ + 1, 0);
  for (std::size_t i = 1; i <= live_; ++i) {
    slots_[i - 1]->siblingSlot_ = static_cast<std::uint32_t>(i - 1);
    tree_[i] += 1;
    // Passing each finished total on to the next node that includes it builds the tree in one
    // linear pass.
    if (const std::size_t parent = i + LowBit(i); parent <= live_) tree_[parent] += tree_[i];
  }
}

}  // namespace Engine
