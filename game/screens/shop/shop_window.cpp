/*
 * Runs the shop window from opening to closing. Opening hides the rows and starts a connection
 * probe; its answer shows either the rows or the notice and fills the rows from three pools. While
 * the window is shown, each update refreshes the offer row and listens for Escape. Init has to
 * give the pools their parent before rows are taken from them.
 */
#include "game/screens/shop/shop_window.h"

#include <cstdio>
#include <memory>

#include "engine/core/console.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/shop/shop_items.h"
#include "sdk/ads/utils/connectivity_probe.h"

namespace Game::Shop {

namespace {

void SetActive(const ::Engine::Ref<::Engine::SceneObject>& object, bool active) {
  if (auto* shown = object.Get()) shown->SetActive(active);
}

}  // namespace

std::string FormatOfferLeftTime(std::chrono::system_clock::duration left) {
  using namespace std::chrono;
  if (left < system_clock::duration::zero()) left = system_clock::duration::zero();
  // Whole days fall away: 90,061 seconds leave 3,661, written as 01:01:01.
  const auto ofDay = duration_cast<seconds>(left) % days(1);
  const auto h = duration_cast<hours>(ofDay);
  const auto m = duration_cast<minutes>(ofDay - h);
  const auto s = ofDay - h - m;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(h.count()), static_cast<int>(m.count()),
                static_cast<int>(s.count()));
  return text;
}

::Engine::Routine ShopWindow::CheckInternetConnection(std::function<void(bool)> connected) {
  return ::Tallwick::Zestplay::Utils::ProbeConnectivity(
      [connected = std::move(connected)](::Tallwick::Zestplay::Utils::Connectivity answer) {
        using ::Tallwick::Zestplay::Utils::Connectivity;
        if (answer == Connectivity::NoProbe) {
          // Static, so the message is written once per run however many probes are started.
          static bool told = false;
          if (!told) ::Engine::Console::Info(kNoProbeMessage);
          told = true;
        }
        // Only a definite offline answer counts as not connected.
        if (connected) connected(answer != Connectivity::Offline);
      });
}

void ShopWindow::Init() {
  auto* parent = content.Get();
  if (!parent) return;
  offersPool.Init(*parent);
  currencyItemsPool.Init(*parent);
  bonusItemsPool.Init(*parent);
}

void ShopWindow::OnStartShowing() {
  SetActive(noInternetText, false);
  if (auto* rows = content.Get()) rows->GameObject().SetActive(false);
  SetActive(loadingObject, true);
  // A probe left from an earlier opening is stopped, so its late answer can't rebuild the rows a
  // second time.
  if (probe_) StopRoutine(probe_);
  probe_ = StartRoutine(CheckInternetConnection([this](bool connected) { OnConnectionChecked(connected); }));
}

void ShopWindow::OnConnectionChecked(bool connected) {
  SetActive(loadingObject, false);
  if (auto* rows = content.Get()) rows->GameObject().SetActive(connected);
  SetActive(noInternetText, !connected);
  // The rows are built offline too; they just sit under the hidden content.
  SetUpItems();
}

void ShopWindow::SetUpItems() {
  offersPool.Clear();
  currencyItemsPool.Clear();
  bonusItemsPool.Clear();
  // The offer row has gone back to its pool, so Update must not write to it until a new one is
  // taken.
  currentOfferItem.Reset();
  auto* level = Level::IDuelLevel::Instance();
  auto* shop = level ? level->Shop() : nullptr;
  if (!shop || !content) return;
  for (const auto& item : shop->premiumItems) {
    if (auto pack = std::dynamic_pointer_cast<CurrencyPack>(item)) {
      auto& row = currencyItemsPool.GetItem();
      // Each pack goes to the front, so packs listed as A, B appear as B, A.
      row.Transform().SetAsFirstSibling();
      row.Set(pack);
    } else if (auto bonus = std::dynamic_pointer_cast<SpecialBonus>(item)) {
      // While refills can't be used the bonus gets no row.
      if (bonus->bonusType == SpecialBonus::BonusType::InstantBoost && !Player::BoostRefils::Instance().CanUse()) continue;
      bonusItemsPool.GetItem().Set(bonus);
    }
  }
  const auto* player = level->Player();
  // With all cars unlocked there is no offer row, and currentOfferItem stays empty, which Update
  // checks.
  if (player && player->IsAllCarsUnlocked()) return;
  auto& offerRow = offersPool.GetItem();
  // Done after the loop, so the offer ends up ahead of the currency packs.
  offerRow.Transform().SetAsFirstSibling();
  currentOfferItem = &offerRow;
  offerRow.Set(shop->GetCurrentOffer());
}

void ShopWindow::Update() {
  if (CurrentState() != State::Shown) return;
  if (::Engine::Input::GetKeyUp(::Engine::KeyCode::Escape)) {
    Close();
    return;
  }
  auto* offerRow = currentOfferItem.Get();
  auto* level = Level::IDuelLevel::Instance();
  auto* shop = level ? level->Shop() : nullptr;
  // Setting the row at each update moves the countdown and picks up a changed offer without
  // rebuilding the other rows.
  if (offerRow && shop) offerRow->Set(shop->GetCurrentOffer());
}

void ShopWindow::Close() {
  Hide();
  if (auto* main = Screens::MainWindow::Instance()) main->Show();
  if (auto* sounds = Level::UiSounds::Instance()) sounds->PlayButton();
}

}  // namespace Game::Shop
