#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace Utils {

// A pool of plain objects (handles compared with ==): a free list and a taken list, oldest first.
// With loopOnEmpty, taking from an empty pool first puts back the item taken longest ago.
template <typename T>
class ObjectPool {
 public:
  void InitPool(std::span<const T> items, bool loopOnEmpty) {
    free_.assign(items.begin(), items.end());
    taken_.clear();
    loopOnEmpty_ = loopOnEmpty;
  }
  // Adopts the list as the free items.
  void InitPool(std::vector<T> items) {
    free_ = std::move(items);
    taken_.clear();
  }

  // The first free item; none when the pool is empty and does not loop.
  std::optional<T> Pop() {
    if (free_.empty() && loopOnEmpty_ && !taken_.empty()) Push(taken_.front());
    if (free_.empty()) return std::nullopt;
    T item = free_.front();
    free_.erase(free_.begin());
    taken_.push_back(item);
    return item;
  }
  // Moves the item back to the free list unless it is free already.
  // By value: the item may be a reference into the taken list, which the erase below moves.
  void Push(T item) {
    if (std::find(free_.begin(), free_.end(), item) != free_.end()) return;
    if (auto it = std::find(taken_.begin(), taken_.end(), item); it != taken_.end()) taken_.erase(it);
    free_.push_back(std::move(item));
  }
  void Clear() {
    const auto taken = taken_;
    for (const T& item : taken) Push(item);
  }

  std::size_t FreeCount() const { return free_.size(); }
  std::size_t TakenCount() const { return taken_.size(); }

 private:
  std::vector<T> free_;
  std::vector<T> taken_;
  bool loopOnEmpty_ = false;
};

}  // namespace Utils
