#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/sequence.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Utils {
class TargetFollower;
}

namespace Game::Car {
class CarObject;
}

namespace Game::Screens {

// The garage screen's statistics panel: the engine and boost levels of the car now chosen as two
// bars out of 10, and a button on each that buys that car one level more for one gem.
class CarStatsView : public ::Engine::Behaviour {
 public:
  static constexpr std::int32_t kMaxLevel = 10;
  static constexpr std::string_view kUpgradeTextKey = "upgrade_button_text";

  CarStatsView() = default;
  CarStatsView(const CarStatsView& other);

  ::Engine::Ref<::Engine::Image> engineLevel;
  ::Engine::Ref<::Engine::Image> boostLevel;
  ::Engine::Ref<::Engine::Image> engineChange;
  ::Engine::Ref<::Engine::Image> boostChange;
  ::Engine::Ref<::Engine::Text> engineLevelText;
  ::Engine::Ref<::Engine::Text> boostLevelText;
  ::Engine::Ref<::Engine::Text> engineLevelChangeText;
  ::Engine::Ref<::Engine::Text> boostLevelChangeText;
  ::Engine::Ref<::Engine::Text> engineUpgradeButtonText;
  ::Engine::Ref<::Engine::Text> boostUpgradeButtonText;
  std::string upgradeSound = "CarBaseUpgrade";
  ::Engine::Ref<::Engine::CanvasGroup> engineChangeGroup;
  ::Engine::Ref<::Engine::CanvasGroup> boostChangeGroup;
  ::Engine::Ref<::Utils::TargetFollower> engineChangeFollower;
  ::Engine::Ref<::Utils::TargetFollower> boostChangeFollower;
  ::Engine::Ref<::Engine::Button> EngineUpgradeButton;
  ::Engine::Ref<::Engine::Button> BoostUpgradeButton;
  float statsChangeDuration = 0.4f;
  // Without a car selection to follow, show the player's own car and follow its changes.
  bool followPlayerCar = false;

  // The car selection's car-changed event; the panel follows it from then on.
  void Follow(::Engine::Event<::Game::Car::CarObject&>& onCarChanged);

  void CarChanged(::Game::Car::CarObject& car);
  void EngineUpgradeClicked();
  void BoostUpgradeClicked();
  void RefreshView();

  ::Game::Car::CarObject* CurrentCar() const { return currentCar_.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  enum class Side { Engine, Boost };
  struct SideParts;

  void UpgradeClicked(Side side);
  SideParts Parts(Side side);
  void ShowCanGrow(const SideParts& parts, bool canGrow);
  void FadeChangeMarks(const SideParts& parts);

  ::Engine::Ref<::Game::Car::CarObject> currentCar_;
  bool upgradedEngine_ = false;
  bool upgradedBoost_ = false;
  ::Engine::Sequence animations_;
  bool hasAnimations_ = false;
  ::Engine::Connection carChanged_;
  ::Engine::Connection engineClicked_;
  ::Engine::Connection boostClicked_;
};

}  // namespace Game::Screens
