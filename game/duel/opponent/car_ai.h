#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/utils/probability_random_generator.h"

namespace Game::Car {
class CarFacade;
}

namespace Game::Player {

// Shifts a car's gears by itself: each shift point is drawn as perfect, correct or missed (by
// weight), high or low of the best shift speed.
class CarAi : public ::Engine::Behaviour {
 public:
  enum Outcome : int { Perfect = 0, Correct = 1, Miss = 2 };

  static constexpr std::size_t kDrawCapacity = 3;
  // The weighted draw's sequence starts anew for every car object.
  static constexpr std::uint32_t kDrawSeed = 0;

  // Weights (spelling kept).
  int prefectChance = 0;
  int correctChance = 1;
  int missChance = 1;
  // RPM offsets from the best shift speed.
  int perfectOffset = 50;
  int correctOffset = 300;
  // Only a high miss uses it; a low miss uses correctOffset.
  int failOffset = 600;

  // The next shift point.
  int RandomRpmToChange();
  int rpmToChange() const { return rpmToChange_; }

 protected:
  // Takes the car, makes the weighted draw and draws the first shift point.
  void Awake() override;
  // Shifts when the RPM is above the shift point, then draws the next.
  void Update() override;

 private:
  ::Engine::Ref<Car::CarFacade> car_;
  std::optional<::Utils::ProbabilityRandomGenerator> randomGenerator_;
  int rpmToChange_ = 0;
  bool reportedNoWeights_ = false;
};

}  // namespace Game::Player
