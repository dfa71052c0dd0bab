/*
 * Runs the menu between fights: it prices three upgrades, sells them for cash or a rewarded video
 * and decides when the menu is visible. Cash changes and refreshes both lead to UpdateButtons,
 * which fills prices and canAffordButtons; a later click reads those stored flags instead of
 * comparing cash again. Showing the menu is spread over the fly-in, a config change, the result
 * screen and the closing of the gift window. Upgrade kinds are plain indexes, and the arrays,
 * handlers and Buy must agree on their order.
 */
#include "game/screens/main_menu/main_window.h"

#include "engine/core/exception.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/input_field.h"
#include "framework/core/core.h"
#include "framework/core/utility/format.h"
#include "framework/localization/i_localization_service.h"
#include "engine/ui/text.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/car/car_upgrades.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/hud/give_instant_boosts_window.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/common/screen_services.h"
#include "game/screens/main_menu/upgrade_button.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/seams/screens_level.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Screens {

namespace {

// Kept outside the window, so a menu made later continues the rotation where the previous one
// stopped.
std::int32_t adIndex = 0;

::Game::Player::PlayerFacade* ThePlayer() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  return level ? level->Player() : nullptr;
}

}  // namespace

std::int32_t MainWindow::buttonIndexToDisplayAd() { return adIndex; }
void MainWindow::ResetForNewProcess() { adIndex = 0; }

UpgradeButton* MainWindow::EngineButton() const { return engineButton.Get(); }

void MainWindow::Init() {
  if (auto* player = ThePlayer()) {
    cashChanged_ = player->CashChanged.Connect([this](std::int32_t cash) { UpdateButtons(cash); });
  }
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) {
    configChanged_ = level->ConfigChangedEvent().Connect([this](::Game::Level::LevelConfig& config) { OnConfigChanged(config); });
  }
  // The order has to match allUpgradeButtons, since the button at an index gets the handler at the
  // same index.
  const std::array<void (MainWindow::*)(), kKinds> handlers{&MainWindow::EngineButtonClicked,
                                                             &MainWindow::BoostButtonClicked,
                                                             &MainWindow::BonusButtonClicked};
  for (int kind = 0; kind < kKinds; ++kind) {
    if (auto* button = allUpgradeButtons[kind].Get()) {
      clicks_[kind] = button->OnClick().Connect([this, handler = handlers[kind]] {
        // Raised before the handler, so listeners such as the upgrade hint hear of a click even
        // when it buys nothing.
        AnyUpgradeButtonClicked.Raise();
        (this->*handler)();
      });
    }
  }
  flyInCompleted_ = ::Game::Gameplay::StartCameraAnimation::AnimationCompleted.Connect([this] { OnCameraAnimCompleted(); });
}

// The result screen may be made after the menu, so the menu joins it once everything exists.
void MainWindow::Start() {
  if (auto* result = CompleteWindow::Instance()) {
    resultContinued_ = result->Continued.Connect([this](const ::Game::Car::RewardInfo& reward) { OnCompletedWindowContinue(reward); });
  }
  RefreshWindow();
}

// On ordinary levels the menu comes back with the next fly-in; the championship level has none.
void MainWindow::OnCompletedWindowContinue(const ::Game::Car::RewardInfo&) {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  // When the gift window is due the menu stays away here, because GiveInstantBoostCompleted shows
  // it once the gift is closed.
  if (level && level->CurrentConfig() && level->IsSpecialLevelNow() && !ShouldShowInstantBoostWindow()) Show();
}

void MainWindow::RefreshWindow() {
  if (auto* player = ThePlayer()) UpdateButtons(player->Cash());
  // The refresh made when the scene starts asks for nothing; each fight made ready afterwards asks,
  // and the pacing rules decide.
  if (AdsConfig::WasFirstLunch()) {
    AdsConfig::Instance().ShowInterstitial();
  } else {
    AdsConfig::SetWasFirstLunch(true);
  }
  AdsConfig::Instance().OnNewMatchStarted();
}

// Repeating this call is not neutral: while some kind is unaffordable, each call moves the video
// offer on to the next such kind. With two or more unaffordable kinds the offer visibly changes
// buttons.
void MainWindow::UpdateButtons(std::int32_t cash) {
  auto* player = ThePlayer();
  if (!player) return;
  const ::Game::Car::UpgradesEconomyConfig defaults;
  // The built-in economy is used when the player has no config. The reference may point at the
  // local defaults, so it must not outlive this call.
  const auto& economy = player->upgradesEconomyConfig ? *player->upgradesEconomyConfig : defaults;
  const auto& upgrades = player->Upgrades();
  const std::array<std::int32_t, kKinds> levels{upgrades.engine, upgrades.boost, upgrades.bonus};
  const std::array<const ::Game::Car::UpgradesEconomyConfig::Setting*, kKinds> ladders{&economy.engine, &economy.boost,
                                                                                      &economy.bonus};
  const auto caption = Localized(buttonLevelLocaleKey);
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto price = ladders[kind]->GetPrice(levels[kind]);
    // Cash equal to the price is enough: 500 buys an upgrade that costs 500.
    const bool affordable = cash >= price;
    if (auto* button = allUpgradeButtons[kind].Get()) {
      button->SetPrice(price);
      button->SetInteractable(affordable);
      // Levels are stored from 0 and shown from 1, so a stored level of 0 reads as 1 after the
      // caption.
      if (auto* level = button->levelText.Get()) level->SetText(::Velmora::Utility::Format("{0} {1}", caption, levels[kind] + 1));
    }
    // Stored even when the button is missing, because the walk in UpdateAdIndex looks at the flags
    // of all three kinds.
    prices[kind] = price;
    canAffordButtons[kind] = affordable;
  }
  // The price sections come back first, which clears the previous video offer; only then does
  // ShowAdButton pick the new one. Swapped, the new offer would be covered by its price at once.
  ShowPriceSections();
  ShowAdButton();
}

void MainWindow::ShowPriceSections() {
  for (const auto& button : allUpgradeButtons) {
    if (auto* shown = button.Get()) shown->ShowPriceSection(true);
  }
}

// True as soon as one kind is unaffordable, which is the condition UpdateAdIndex needs for its
// loop to end.
bool MainWindow::CanShowAdButton() const {
  for (const bool affordable : canAffordButtons) {
    if (!affordable) return true;
  }
  return false;
}

void MainWindow::ShowAdButton() {
  if (CanShowAdButton()) UpdateAdIndex();
}

void MainWindow::UpdateAdIndex() {
  // Only called while one kind is unaffordable, so the walk ends.
  do {
    // The step comes before the test, so the kind on offer now is tried last. With the index at 0
    // and only boost affordable, the walk passes 1 and stops at 2; the next call wraps to 0 and
    // stops there.
    adIndex = adIndex + 1 > kKinds - 1 ? 0 : adIndex + 1;
  } while (canAffordButtons[adIndex]);
  if (auto* button = allUpgradeButtons[adIndex].Get()) {
    // Undoes the lock that UpdateButtons put on this unaffordable kind, since its press now starts
    // a video.
    button->SetInteractable(true);
    button->ShowPriceSection(false);
  }
}

void MainWindow::EngineButtonClicked() { KindClicked(0); }
void MainWindow::BoostButtonClicked() { KindClicked(1); }
void MainWindow::BonusButtonClicked() { KindClicked(2); }

VideoAdEnum MainWindow::VideoKind(int kind) {
  static constexpr std::array<VideoAdEnum, kKinds> kinds{VideoAdEnum::UpgradeEngine, VideoAdEnum::UpgradeBoost,
                                                         VideoAdEnum::UpgradeBonus};
  return kinds[kind];
}

// Static and looking the player up anew, so the video's reward callback can call it without
// holding the window.
void MainWindow::Buy(int kind, bool forAdWatched) {
  auto* player = ThePlayer();
  if (!player) return;
  if (kind == 0) player->BuyEngine(forAdWatched);
  if (kind == 1) player->BuyBoost(forAdWatched);
  if (kind == 2) player->BuyBonus(forAdWatched);
}

// An affordable kind is bought with cash, the unaffordable kind on offer starts a video, and a
// click on another unaffordable kind does nothing.
void MainWindow::KindClicked(int kind) {
  ::Engine::Ref<UpgradeButton> button = allUpgradeButtons[kind];
  if (canAffordButtons[kind]) {
    // The feedback runs first, so the bar's bonus reads the price being paid.
    if (auto* shown = button.Get()) shown->PlayUpgradeAnimation();
    Buy(kind, false);
    return;
  }
  if (adIndex != kind) return;
  ::Engine::Ref<MainWindow> self = this;
  // A video can outlast this menu, so the callbacks hold a Ref and test it instead of capturing
  // this. Refresh also undoes LockButtons, because UpdateButtons sets each button's state again
  // from the cash.
  const auto refresh = [self] {
    auto* player = ThePlayer();
    if (self && player) self->UpdateButtons(player->Cash());
  };
  AdsConfig::Instance().ShowVideoAd(
      VideoKind(kind),
      [self] {
        if (self) self->LockButtons();
      },
      [kind, button, refresh] {
        // The refresh stands before the animation here, so a progress bar filled by a video
        // upgrade pays its bonus from the price written by that refresh.
        Buy(kind, true);
        refresh();
        if (auto* shown = button.Get()) shown->PlayUpgradeAnimation();
      },
      refresh);
}

void MainWindow::LockButtons() {
  for (const auto& button : allUpgradeButtons) {
    if (auto* shown = button.Get()) shown->SetInteractable(false);
  }
}

bool MainWindow::ShouldShowInstantBoostWindow() const {
  // A player who can still use refills gets no gift, however long the losing streak.
  if (::Game::Player::BoostRefils::Instance().CanUse()) return false;
  const auto* level = IScreensLevel::Instance();
  const auto* gift = ::Game::UI::GiveInstantBoostsWindow::Instance();
  if (!level || !gift) return false;
  // The threshold is inclusive: with a threshold of 3, three losses in a row are enough.
  return level->LosesInRow() >= gift->LosesInRowToGetBoosts();
}

void MainWindow::OnCameraAnimCompleted() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  const bool special = level && level->IsSpecialLevelNow();
  if (!special && !ShouldShowInstantBoostWindow()) Show();
}

void MainWindow::OnConfigChanged(::Game::Level::LevelConfig&) {
  const auto* level = IScreensLevel::Instance();
  // While the camera is flying, its completion event leads to the same handler. Otherwise no such
  // event is due, so the handler is called directly.
  if (!level || !level->IsStartCameraAnimating()) OnCameraAnimCompleted();
  RefreshWindow();
  if (!ShouldShowInstantBoostWindow()) return;
  // Not tested for null, because ShouldShowInstantBoostWindow returns true only when this instance
  // exists.
  auto* gift = ::Game::UI::GiveInstantBoostsWindow::Instance();
  gift->Show();
  giftHidden_ = gift->Hidden.Connect([this](::Utils::UI::Window& window) { GiveInstantBoostCompleted(window); });
}

void MainWindow::GiveInstantBoostCompleted(::Utils::UI::Window&) {
  // Dropped after one use, so the gift window closing on another occasion does not bring the menu
  // up.
  giftHidden_ = {};
  Show();
}

bool MainWindow::TextFieldFocused() {
  auto* events = ::Engine::EventSystem::Current();
  auto* selected = events != nullptr ? events->SelectedObject() : nullptr;
  auto* field = selected != nullptr ? selected->GetComponent<::Engine::InputField>() : nullptr;
  return field != nullptr && field->IsFocused();
}

// Escape while a text is edited cancels the edit (the field ends it on the press): its release does
// not leave the game.
void MainWindow::Update() {
  using ::Engine::Input;
  // The field may have ended its edit on this very press before this runs, so the focus left by
  // the previous frame counts as well as the current one. The answer is kept until the next press
  // for the release to read.
  if (Input::GetKeyDown(::Engine::KeyCode::Escape)) escapeForField_ = fieldFocused_ || TextFieldFocused();
  // Quitting waits for the release, because only the press has settled whether the key belonged to
  // a text field.
  if (CurrentState() == State::Shown && Input::GetKeyUp(::Engine::KeyCode::Escape) && !escapeForField_) {
    ::Engine::Application::Quit();
  }
}

// Recorded after Update has used the old value, so the next frame can compare with the focus
// before its own input.
void MainWindow::LateUpdate() { fieldFocused_ = TextFieldFocused(); }

::Utils::UI::Window& MainScreen::MainWindow() {
  auto* window = GetComponent<::Game::Screens::MainWindow>();
  if (!window) throw ::Engine::Exception("MainScreen needs a MainWindow on its object");
  return *window;
}

}  // namespace Game::Screens
