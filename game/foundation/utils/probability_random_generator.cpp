#include "game/foundation/utils/probability_random_generator.h"

#include "engine/core/exception.h"

namespace Utils {

ProbabilityRandomGenerator::ProbabilityRandomGenerator(std::size_t capacity, std::uint32_t seed) : generator_(seed) {
  numbers_.reserve(capacity);
}

void ProbabilityRandomGenerator::AddNumber(int number, int probability) {
  for (int i = 0; i < probability; ++i) numbers_.push_back(number);
}

int ProbabilityRandomGenerator::GetNumber() {
  if (numbers_.empty()) throw Engine::Exception("ProbabilityRandomGenerator.GetNumber: no numbers were added");
  // Drawn by hand rather than with a distribution so the sequence for a seed does not depend on the
  // standard library's implementation.
  const auto index = static_cast<std::size_t>(generator_() % numbers_.size());
  return numbers_[index];
}

}  // namespace Utils
