/*
 * Connects the reward chest to the player, shop, boosts, top bar and championship bracket, and
 * shows its progress on screen. Init fills in the chest's callbacks, Tapped records a tap, and
 * Update hands it to the chest together with the frame time. Refresh only reads the chest: it
 * derives the rows, hints and collect button from the opened state and the number of rewards
 * revealed.
 */
#include "game/screens/tournament/championship_chest_window.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "game/screens/tournament/championship_window.h"

namespace Game::Screens {

namespace {

::Game::Player::PlayerFacade* ThePlayer() {
  // Looked up at each call instead of being stored, so the chest's callbacks work with the level
  // that exists when they run.
  auto* level = ::Game::Level::IDuelLevel::Instance();
  return level != nullptr ? level->Player() : nullptr;
}

::Game::Shop::LevelShop* TheShop() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  return level != nullptr ? level->Shop() : nullptr;
}

// The first car of the catalogue the player lacks joins their cars; false when they own every one.
bool GrantFirstUnownedCar() {
  auto* player = ThePlayer();
  auto* shop = TheShop();
  if (player == nullptr || shop == nullptr) return false;
  // The order of the catalogue decides which car is won, and empty entries are skipped.
  for (const auto& car : shop->carsLoadSettings) {
    if (car && !player->IsCarOwned(*car)) {
      player->AddCar(*car);
      return true;
    }
  }
  return false;
}

// The first skin of the list the player lacks is given free and put on.
bool GrantFirstUnownedSkin() {
  auto* player = ThePlayer();
  auto* shop = TheShop();
  if (player == nullptr || shop == nullptr) return false;
  for (const auto& skin : shop->shopSkins) {
    if (skin && !player->IsSkinOwned(*skin)) {
      player->BuySkin(*skin, true);
      // Only the skin found here is put on; when every skin is owned, the one being worn is left
      // alone.
      player->ChangeSkin(*skin);
      return true;
    }
  }
  return false;
}

}  // namespace

void ChampionshipChestWindow::Init() {
  ::Engine::Ref<ChampionshipChestWindow> self(this);
  // A callback that is already set is kept; only the empty ones get the game's own version.
  // Without a championship config the count reads 0, which the chest treats as a first
  // championship and answers with gems.
  if (!chest.championshipsCounter) {
    chest.championshipsCounter = [] {
      auto* championship = ::Game::Level::SpecialLevelConfig::Instance();
      return championship != nullptr ? championship->ChampionshipsCounter() : 0;
    };
  }
  if (!chest.canUseBoosts) chest.canUseBoosts = [] { return ::Game::Player::BoostRefils::Instance().CanUse(); };
  // Without a player the price is 0, so a coin reward comes out as 0 and is left out of the draw.
  if (!chest.engineUpgradePrice) {
    chest.engineUpgradePrice = [] {
      auto* player = ThePlayer();
      return player != nullptr ? player->EngineUpgradePrice() : 0;
    };
  }
  if (!chest.grantFirstUnownedCar) chest.grantFirstUnownedCar = GrantFirstUnownedCar;
  if (!chest.grantFirstUnownedSkin) chest.grantFirstUnownedSkin = GrantFirstUnownedSkin;
  if (!chest.addCash) {
    chest.addCash = [](std::int32_t amount) {
      if (auto* player = ThePlayer()) player->AddCash(amount);
    };
  }
  if (!chest.addGems) {
    chest.addGems = [](std::int32_t amount) {
      if (auto* player = ThePlayer()) player->AddGems(amount);
    };
  }
  if (!chest.addBoosts) chest.addBoosts = [](std::int32_t amount) { ::Game::Player::BoostRefils::Instance().Add(amount); };
  if (!chest.playCoinsFlight) {
    // The coins were paid when drawn: the flight only counts the counter up to the wallet.
    chest.playCoinsFlight = [self](std::int32_t amount) {
      // The callback holds a reference to the window and tests it on each call, as the window may
      // be gone by then. The flight starts from the window's position and is skipped without a top
      // bar.
      auto* window = self.Get();
      auto* bar = TopBarWindow::Instance();
      if (window != nullptr && bar != nullptr) bar->PlayPaidCoinsFlight(amount, window->Transform().Position());
    };
  }
  if (!chest.rewardCollected) {
    chest.rewardCollected = [self] {
      auto* window = self.Get();
      // Brings back the bracket's OK button, which the board hid when the win animation started.
      // It only sets a flag, so repeated calls change nothing.
      if (auto* shown = window != nullptr ? window->bracket.Get() : nullptr) shown->board.RewardCollected();
    };
  }
}

// The chest opens by itself when the won final's card reaches the win view; until then a tap
// does nothing, so that it can never draw the rewards a second time.
void ChampionshipChestWindow::Tapped() {
  if (chest.IsGettingReward()) tapped_ = true;
}

void ChampionshipChestWindow::Update() {
  chest.Step(::Engine::Time::DeltaTime(), tapped_);
  // A tap lasts for one Step only: one made during the cooldown is lost instead of revealing a
  // reward later.
  tapped_ = false;
}

void ChampionshipChestWindow::Refresh() {
  const auto& rewards = chest.Rewards();
  for (std::size_t i = 0; i < rewardRows.size(); ++i) {
    auto* row = rewardRows[i].row.Get();
    if (row == nullptr) continue;
    // Rows match rewards by index. With three rewards and two revealed, rows 0 and 1 are shown and
    // any others are hidden; the second test also guards rewards[i] below when there are more rows
    // than rewards.
    const bool revealed = i < chest.RevealedCount() && i < rewards.size();
    row->SetActive(revealed);
    auto* text = rewardRows[i].text.Get();
    if (revealed && text != nullptr) text->SetText(rewards[i].Name + "  x" + std::to_string(rewards[i].Amount));
  }
  const bool opened = chest.IsGettingReward();
  if (auto* hint = tapHint.Get()) hint->SetActive(!opened);
  // Once the chest is open, either this hint or the collect button is active. With three rewards
  // the hint stays up to two revealed and the button takes over at three; with an empty list the
  // button shows at once.
  if (auto* hint = revealHint.Get()) hint->SetActive(opened && chest.RevealedCount() < chest.Rewards().size());
  if (auto* collect = collectButton.Get()) {
    collect->SetActive(chest.IsGettingReward() && chest.RevealedCount() >= chest.Rewards().size());
  }
}

}  // namespace Game::Screens
