#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace Utils {

// Draws numbers in proportion to how often each was added.
class ProbabilityRandomGenerator {
 public:
  ProbabilityRandomGenerator(std::size_t capacity, std::uint32_t seed);

  // Adds `number` `probability` times; nothing for zero or less.
  void AddNumber(int number, int probability);
  // Throws when nothing was added: there is nothing to draw from.
  int GetNumber();
  void Clear() { numbers_.clear(); }
  std::size_t Count() const { return numbers_.size(); }

 private:
  std::vector<int> numbers_;
  std::mt19937 generator_;
};

}  // namespace Utils
