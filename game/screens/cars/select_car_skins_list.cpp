/*
 * Builds the skin page once and keeps its entries in step with the player. Start waits for the
 * level's config if it has to; Init then sorts the skins and fills the page, or leaves that to the
 * first CarChanged when the slot has no car yet. From then on the entries' events arrive here: the
 * handlers buy or apply a skin and refresh the whole list, because one choice changes the buttons
 * of other entries too. inited_ and displayed_ keep the two steps from running twice.
 */
#include "game/screens/cars/select_car_skins_list.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/common/screen_services.h"
#include "game/screens/seams/screens_level.h"

namespace Game::Screens {

namespace {

// The car facade in the player's slot: the profile's, else the match's.
::Game::Car::CarFacade* PlayerCarFacade() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (!level) return nullptr;
  // The facade is returned even when it holds no car, because Init needs it to wait for one.
  if (auto* player = level->Player(); player && player->carFacade) return player->carFacade.Get();
  if (auto* versus = level->VersusManager()) return versus->playerCarFacade.Get();
  return nullptr;
}

}  // namespace

void SelectCarSkinsList::Start() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (!level) return;
  if (level->IsConfigReady()) return Init();
  levelReady_ = level->MapAndOpponentSelectedEvent().Connect(::Engine::Bind(this, &SelectCarSkinsList::OnMapAndOpponentSelected));
}

void SelectCarSkinsList::OnMapAndOpponentSelected() {
  // The wait is over after one event; a later choice of map and opponent has nothing to set up
  // here.
  levelReady_.Disconnect();
  Init();
}

void SelectCarSkinsList::Init() {
  // Init is public and is also reached from Start, so a repeated call has to stop here.
  if (inited_) return;
  inited_ = true;
  if (auto* parent = content.Get()) pool_.Init(*parent);
  SortSkinsByPriceAsc();
  auto* facade = PlayerCarFacade();
  // The previews draw the player's car, so the entries are made once there is one. Without a
  // facade there is nothing to wait on and no entry is made.
  if (facade && facade->car) {
    DisplayItems();
  } else if (facade) {
    carChanged_ = facade->CarChanged.Connect(::Engine::Bind(this, &SelectCarSkinsList::OnCarChanged));
  }
  // The page switches itself off after its set-up, even while the entries still wait for a car.
  GameObject().SetActive(false);
}

void SelectCarSkinsList::OnCarChanged(Car::CarObject&) {
  // Only the first car triggers the listing; RefreshItems redraws the entries for later ones.
  carChanged_.Disconnect();
  DisplayItems();
}

// Dearest first, equal prices in catalogue order, then the special skin and the default skin last.
// Listing puts each entry on top, so the screen reads the other way round.
void SelectCarSkinsList::SortSkinsByPriceAsc() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  const auto* shop = level ? level->Shop() : nullptr;
  auto* player = CurrentPlayer();
  sortedSkins_ = shop ? shop->shopSkins : std::vector<std::shared_ptr<Car::CarSkin>>{};
  std::erase(sortedSkins_, nullptr);
  // Prices are asked with the car's name alone: the model is null here, and without a player the
  // name is empty.
  const Car::CarSkin::PlayerCar who{player ? std::string_view(player->carName()) : std::string_view(), nullptr};
  std::stable_sort(sortedSkins_.begin(), sortedSkins_.end(),
                   [&who](const auto& a, const auto& b) { return a->Price(who) > b->Price(who); });
  auto* screens = IScreensLevel::Instance();
  const auto special = screens ? screens->SpecialSkin() : nullptr;
  const auto standard = level ? level->DefaultSkin() : nullptr;
  for (const auto& skin : {special, standard}) {
    if (!skin) continue;
    // A catalogue that already lists the special or the default skin would otherwise show it
    // twice.
    std::erase(sortedSkins_, skin);
    sortedSkins_.push_back(skin);
  }
}

void SelectCarSkinsList::DisplayItems() {
  // displayed_ is set only past these checks, so a call that came before the pool was ready can be
  // repeated.
  if (displayed_ || !pool_.IsInited() || !pool_.Origin()) return;
  displayed_ = true;
  for (const auto& skin : sortedSkins_) {
    auto& item = pool_.GetItem();
    if (auto* parent = content.Get()) item.Transform().SetParent(parent, false);
    item.Set(skin);
    itemEvents_.push_back(item.Selected.Connect(::Engine::Bind(this, &SelectCarSkinsList::OnSelected)));
    itemEvents_.push_back(item.Bought.Connect(::Engine::Bind(this, &SelectCarSkinsList::OnBought)));
    itemEvents_.push_back(item.BoughtByAd.Connect(::Engine::Bind(this, &SelectCarSkinsList::OnBoughtByAd)));
    // Skins sorted as 300, 200, 100, special, default end up on screen as default, special, 100,
    // 200, 300.
    item.Transform().SetAsFirstSibling();
  }
}

void SelectCarSkinsList::RefreshItems() {
  for (const auto& ref : pool_.ReleasedItems()) {
    if (auto* item = ref.Get()) item->Refresh();
  }
}

void SelectCarSkinsList::ApplySkin(SelectCarSkinItem& item) {
  // The change comes before the refresh, so that the buttons are drawn from the new selection.
  if (auto* screens = IScreensLevel::Instance()) screens->ChangePlayerSkin(item.Skin());
  RefreshItems();
}

void SelectCarSkinsList::OnSelected(SelectCarSkinItem& item) { ApplySkin(item); }

void SelectCarSkinsList::OnBought(SelectCarSkinItem& item) {
  auto* player = CurrentPlayer();
  if (!player || !item.Skin()) return;
  // The flag separates the two ways to obtain a skin: false for cash, true after a video.
  player->BuySkin(*item.Skin(), false);
  // Cash that no longer covers the price buys nothing: the selected skin stays on the car (the
  // entry sends the player to the shop).
  if (!player->IsSkinOwned(*item.Skin())) return RefreshItems();
  ApplySkin(item);
}

void SelectCarSkinsList::OnBoughtByAd(SelectCarSkinItem& item) {
  auto* player = CurrentPlayer();
  if (!player || !item.Skin()) return;
  player->BuySkin(*item.Skin(), true);
  ApplySkin(item);
}

}  // namespace Game::Screens
