/*
 * Runs two animated hints in one shared window, driven by events of the main menu, the garage
 * screen and the level. Init subscribes to those events, and the handlers switch the hint objects
 * and call Show or Hide. The upgrade hint goes up when the menu is shown and leaves on an upgrade
 * click, while the boost hint goes up at play or at a won boss ending and leaves by a timed
 * transition. That transition is held in hintTransition_, and a new boost hint stops the old one
 * first.
 */
#include "game/screens/hints/tutorial_window.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_upgrades.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/main_menu/upgrade_button.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/seams/screens_level.h"

namespace Game::Level {

namespace {

Player::PlayerFacade* ThePlayer() {
  auto* level = IDuelLevel::Instance();
  return level ? level->Player() : nullptr;
}

void SetActive(const ::Engine::Ref<::Engine::SceneObject>& object, bool active) {
  if (auto* shown = object.Get()) shown->SetActive(active);
}

}  // namespace

// The engine button also counts as interactable while it offers a video, so the hint does not
// depend on cash alone. A single owned upgrade of whatever kind turns it off.
bool TutorialWindow::ShouldShowUpgradeTutorail() const {
  const auto* player = ThePlayer();
  auto* main = Screens::MainWindow::Instance();
  const auto* engine = main ? main->EngineButton() : nullptr;
  return player && player->unlockedLevel() >= 1 && engine && engine->Interactable() && !player->Upgrades().IsAnyUpgrade();
}

void TutorialWindow::Init() {
  SetActive(boostAnimation, false);
  SetActive(upgradeAnimation, false);
  if (auto* main = Screens::MainWindow::Instance()) {
    mainShown_ = main->Shown.Connect([this](::Utils::UI::Window&) { OnLevelRestored(); });
  }
  if (auto* level = Screens::IScreensLevel::Instance()) {
    played_ = level->PlayedEvent().Connect([this] { OnPlayed(); });
    endingStarted_ = level->EndingStartedEvent().Connect([this](bool won) { OnEndingStarted(won); });
  }
  ConnectGarage();
}

void TutorialWindow::OnDestroy() {
  // The transition callbacks capture a bare this, so the transition has to be stopped before the
  // window goes away.
  StopHintTransition();
  Window::OnDestroy();
}

void TutorialWindow::ConnectGarage() {
  // Init and each showing of the menu come through here. While no garage is found both connections
  // stay empty and the next call tries again.
  if (garageShown_.Connected()) return;
  auto* garage = Screens::FindScreenWindow<Screens::ISelectCarScreen>();
  if (!garage) return;
  garageShown_ = garage->Shown.Connect([this](::Utils::UI::Window&) { OnSelectCarShown(); });
  garageHidden_ = garage->Hidden.Connect([this](::Utils::UI::Window&) { OnSelectCarHidden(); });
}

void TutorialWindow::OnLevelRestored() {
  ConnectGarage();
  if (!ShouldShowUpgradeTutorail()) return;
  SetActive(boostAnimation, false);
  SetActive(upgradeAnimation, true);
  auto* main = Screens::MainWindow::Instance();
  if (auto* hint = upgradeAnimation.Get(); hint && main && main->EngineButton()) {
    hint->Transform().SetPosition(main->EngineButton()->Transform().Position());
  }
  // Connected only when the hint is raised and dropped by the first click, so later upgrade clicks
  // do not hide the window.
  if (main) upgradeClicked_ = main->AnyUpgradeButtonClicked.Connect([this] { OnUpgradeButtonClicked(); });
  auto* level = Screens::IScreensLevel::Instance();
  // During the fly-in the hint waits for the camera; OnCameraAnimationCompleted then disconnects
  // itself, so a later fly-in does not show the window again.
  if (level && level->IsStartCameraAnimating()) {
    flyInCompleted_ = Gameplay::StartCameraAnimation::AnimationCompleted.Connect([this] { OnCameraAnimationCompleted(); });
  } else {
    Show();
  }
}

void TutorialWindow::OnCameraAnimationCompleted() {
  flyInCompleted_.Disconnect();
  Show();
}

void TutorialWindow::OnUpgradeButtonClicked() {
  upgradeClicked_.Disconnect();
  Hide();
}

void TutorialWindow::OnSelectCarShown() { Hide(); }

void TutorialWindow::OnSelectCarHidden() {
  if (ShouldShowUpgradeTutorail()) Show();
}

void TutorialWindow::OnPlayed() {
  // Comes before the early return, so the upgrade hint also goes off for players past the boost
  // hint's limit.
  SetActive(upgradeAnimation, false);
  const auto* player = ThePlayer();
  // The limit is inclusive: an unlocked level of 0, 1 or 2 gets the hint, 3 does not.
  if (!player || player->unlockedLevel() > kBoostHintUpToWins) return;
  SetActive(boostAnimation, true);
  Show();
  // The timer of an earlier hint would otherwise go on and hide this one before its own duration
  // is over.
  StopHintTransition();
  if (auto* transitions = ::Utils::TransitionsManager::Instance()) {
    hintTransition_ = transitions->StartTransition(gameplayHintDuration, {}, [this] { Hide(); });
  }
}

void TutorialWindow::OnEndingStarted(bool isPlayerWon) {
  auto* level = IDuelLevel::Instance();
  const auto* player = ThePlayer();
  if (!isPlayerWon || !level || !player || !level->IsCurrentOpponentBoss() || player->unlockedLevel() > kBossHintUpToWins) {
    return;
  }
  SetActive(boostAnimation, true);
  SetActive(upgradeAnimation, false);
  Show();
  StopHintTransition();
  auto* transitions = ::Utils::TransitionsManager::Instance();
  if (!transitions) return;
  // Both callbacks share this flag. The step callback keeps running after the boost is spent, and
  // the flag keeps it and the final callback from calling Hide a second time.
  auto hidden = std::make_shared<bool>(false);
  hintTransition_ = transitions->StartTransition(
      bonusHintDuration,
      [this, hidden](float) {
        // A boost of exactly 1 already counts as spent, while 1.5 keeps the hint up.
        if (*hidden || PlayerBoost() > kBoostSpentAt) return;
        *hidden = true;
        Hide();
      },
      [this, hidden] {
        if (!*hidden) Hide();
      });
}

float TutorialWindow::PlayerBoost() const {
  auto* player = ThePlayer();
  const Car::CarFacade* car = nullptr;
  // The assigned car is preferred; without one the car is looked up on the player's own object.
  if (player) car = player->carFacade ? player->carFacade.Get() : player->GameObject().GetComponent<Car::CarFacade>();
  // Without a car to read there is no boost left to hint at.
  return car ? car->boost : 0.0f;
}

void TutorialWindow::StopHintTransition() {
  if (!hintTransition_) return;
  if (auto* transitions = ::Utils::TransitionsManager::Instance()) transitions->StopTransition(hintTransition_);
  hintTransition_.reset();
}

}  // namespace Game::Level
