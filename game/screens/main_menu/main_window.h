#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/analytics/video_ad_enum.h"
#include "game/foundation/windows/window_singleton.h"

namespace Game::Level {
class LevelConfig;
}

namespace Game::Car {
struct RewardInfo;
}

namespace Game::Screens {

class UpgradeButton;

// The screen between two fights: the engine, boost and bonus upgrades with their prices, one of
// them offered for a rewarded video while it is unaffordable, and PLAY. Each fight made ready
// refreshes it and, from the second refresh of a run on, asks for an interstitial.
class MainWindow : public ::Utils::UI::WindowSingleton<MainWindow> {
 public:
  static constexpr std::string_view CashTemplate = "{0}<sprite=0>";
  static constexpr int kKinds = 3;

  std::string buttonLevelLocaleKey = "upgrade_level";
  ::Engine::Ref<UpgradeButton> engineButton;
  ::Engine::Ref<UpgradeButton> boostButton;
  ::Engine::Ref<UpgradeButton> bonusButton;
  // The same three, in the order engine, boost, bonus.
  std::array<::Engine::Ref<UpgradeButton>, kKinds> allUpgradeButtons;
  std::array<std::int32_t, kKinds> prices{};
  std::array<bool, kKinds> canAffordButtons{};
  ::Engine::Event<> AnyUpgradeButtonClicked;

  // The kind whose button offers the video; kept for the run of the program, never saved.
  static std::int32_t buttonIndexToDisplayAd();
  static void ResetForNewProcess();

  UpgradeButton* EngineButton() const;

  void RefreshWindow();
  void UpdateButtons(std::int32_t cash);
  void ShowPriceSections();
  bool CanShowAdButton() const;
  void UpdateAdIndex();
  void ShowAdButton();
  void EngineButtonClicked();
  void BoostButtonClicked();
  void BonusButtonClicked();
  void LockButtons();
  bool ShouldShowInstantBoostWindow() const;
  void OnConfigChanged(::Game::Level::LevelConfig& config);
  void OnCameraAnimCompleted();
  void GiveInstantBoostCompleted(::Utils::UI::Window& window);
  void OnCompletedWindowContinue(const ::Game::Car::RewardInfo& reward);

 protected:
  void Init() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // An edited text field (the top bar's nickname) has the keyboard.
  static bool TextFieldFocused();

  void KindClicked(int kind);
  static void Buy(int kind, bool forAdWatched);
  static VideoAdEnum VideoKind(int kind);

  ::Engine::Connection cashChanged_;
  ::Engine::Connection configChanged_;
  std::array<::Engine::Connection, kKinds> clicks_;
  ::Engine::Connection flyInCompleted_;
  ::Engine::Connection giftHidden_;
  ::Engine::Connection resultContinued_;
  // Focus as the frame left it, and whether the Escape now held was the field's.
  bool fieldFocused_ = false;
  bool escapeForField_ = false;
};

// The main window as the duel finds it (the start mini-game follows its Shown): put beside it.
class MainScreen : public ::Engine::Behaviour, public ::Game::IMainScreen {
 public:
  ::Utils::UI::Window& MainWindow() override;
};

}  // namespace Game::Screens
