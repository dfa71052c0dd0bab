#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velmora {

// A text-keyed map that keeps insertion order: the JSON writer and every list built from a tree
// show entries in the order they were read or added.
template <typename V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  const V* Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(std::string_view key) {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // Adds at the end; false (and no change) when the key is present.
  bool Insert(std::string key, V value) {
    if (Contains(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
  }

  // Replaces the value in place, or adds at the end.
  void Set(std::string key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return;
    }
    Insert(std::move(key), std::move(value));
  }

  bool Erase(std::string_view key) {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return false;
    std::size_t position = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
  }

  void Clear() {
    entries_.clear();
    index_.clear();
  }

  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace Velmora
