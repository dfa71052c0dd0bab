#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/foundation/transitions/transition.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class SceneObject;
}

namespace Game::Level {

// The two hints over the gameplay scene: the upgrade hint points at the main menu's engine upgrade
// until the player's first upgrade counts; the boost hint shows at the start of the first matches
// and at the ending of early boss wins, until the player's boost is spent.
class TutorialWindow : public ::Utils::UI::Window {
 public:
  static constexpr int kBoostHintUpToWins = 2;
  static constexpr int kBossHintUpToWins = 9;
  static constexpr float kBoostSpentAt = 1.0f;

  ::Engine::Ref<::Engine::SceneObject> boostAnimation;
  ::Engine::Ref<::Engine::SceneObject> upgradeAnimation;
  float gameplayHintDuration = 2.0f;
  float bonusHintDuration = 4.0f;

  bool ShouldShowUpgradeTutorail() const;

  void OnLevelRestored();
  void OnSelectCarShown();
  void OnSelectCarHidden();
  void OnPlayed();
  void OnEndingStarted(bool isPlayerWon);
  void OnCameraAnimationCompleted();
  void OnUpgradeButtonClicked();

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  // The garage screen may come after this window; it is looked for when first needed.
  void ConnectGarage();
  void StopHintTransition();
  float PlayerBoost() const;

  ::Engine::Connection mainShown_;
  ::Engine::Connection played_;
  ::Engine::Connection endingStarted_;
  ::Engine::Connection garageShown_;
  ::Engine::Connection garageHidden_;
  ::Engine::Connection upgradeClicked_;
  ::Engine::Connection flyInCompleted_;
  std::shared_ptr<::Utils::Transition> hintTransition_;
};

}  // namespace Game::Level
