#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/exception.h"
#include "framework/core/utility/format.h"

namespace Velmora {

// Small helpers over sequences. The random ones take the generator to draw from; pass the engine's
// shared generator where a seeded sequence must be reproducible.
class ExtensionMethods {
 public:
  template <typename T>
  static std::vector<T> Yield(T item) {
    std::vector<T> one;
    one.push_back(std::move(item));
    return one;
  }

  // The default value for an empty list, else an element drawn uniformly.
  template <typename T, typename Random>
  static T PickRandom(const std::vector<T>& list, Random& random) {
    if (list.empty()) return T{};
    std::uniform_int_distribution<std::size_t> index(0, list.size() - 1);
    return list[index(random)];
  }

  // The first element of each key, in order.
  template <typename T, typename KeyOf>
  static std::vector<T> DistinctBy(const std::vector<T>& items, KeyOf keyOf) {
    using Key = std::decay_t<std::invoke_result_t<KeyOf, const T&>>;
    std::set<Key> seen;
    std::vector<T> out;
    for (const T& item : items) {
      if (seen.insert(keyOf(item)).second) out.push_back(item);
    }
    return out;
  }

  // Throws std::out_of_range for an empty list.
  template <typename T>
  static const T& Last(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Last of an empty list");
    return list.back();
  }

  template <typename T>
  static void Swap(std::vector<T>& list, std::size_t a, std::size_t b) {
    std::swap(list.at(a), list.at(b));
  }

  // Fisher-Yates: for k from the count down to 2, the element at k - 1 trades places with one at a
  // uniform index below k.
  template <typename T, typename Random>
  static void Shuffle(std::vector<T>& list, Random& random) {
    for (std::size_t k = list.size(); k >= 2; --k) {
      std::uniform_int_distribution<std::size_t> index(0, k - 1);
      std::swap(list[index(random)], list[k - 1]);
    }
  }

  // Dependencies first, depth first; items without dependencies keep their order. With
  // failOnCycle, meeting an item again before it is placed throws Engine::Exception
  // "Cyclic dependency found on item '{0}'".
  template <typename T, typename DependenciesOf>
  static std::vector<T> TopologicalSort(const std::vector<T>& items, DependenciesOf dependenciesOf, bool failOnCycle) {
    std::vector<T> visited;
    std::vector<T> sorted;
    for (const T& item : items) Visit(item, dependenciesOf, visited, sorted, failOnCycle);
    return sorted;
  }

  template <typename T, typename DependenciesOf>
  static void Visit(const T& item, DependenciesOf& dependenciesOf, std::vector<T>& visited, std::vector<T>& sorted,
                    bool failOnCycle) {
    if (std::find(visited.begin(), visited.end(), item) != visited.end()) {
      if (failOnCycle && std::find(sorted.begin(), sorted.end(), item) == sorted.end()) {
        throw ::Engine::Exception(CycleMessage(item));
      }
      return;
    }
    visited.push_back(item);
    for (const T& dependency : dependenciesOf(item)) Visit(dependency, dependenciesOf, visited, sorted, failOnCycle);
    sorted.push_back(item);
  }

 private:
  template <typename T>
  static std::string CycleMessage(const T& item) {
    if constexpr (std::is_constructible_v<Utility::FormatArgument, const T&>) {
      return Utility::Format("Cyclic dependency found on item '{0}'", item);
    } else {
      return "Cyclic dependency found on item ''";
    }
  }
};

}  // namespace Velmora
