/*
 * Fills a row of tiles from a special offer and, once the offer is taken, grants what those tiles
 * ended up holding. SetUpItem resolves each offered item to one the player can use and stores it
 * in the tile's currentItem; the currency animation and the grant both read that field rather than
 * the offer's own list. The footer with the take button stays hidden until the connection probe
 * reports a connection. Taking the offer plays the animation, raises the shop's offer tier,
 * returns to the main window and grants the tiles last.
 */
#include "game/screens/shop/special_offer_window.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/core/utility/format.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/ui/i_promo_square.h"
#include "game/foundation/widgets/currency_animation.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "game/screens/common/remote_economy.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/shop/shop_icon.h"
#include "game/screens/shop/shop_items.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/top_bar/top_bar_window.h"

namespace Game::Shop {

namespace {

Level::IDuelLevel* TheLevel() { return Level::IDuelLevel::Instance(); }

Player::PlayerFacade* ThePlayer() {
  auto* level = TheLevel();
  return level ? level->Player() : nullptr;
}

LevelShop* TheShop() {
  auto* level = TheLevel();
  return level ? level->Shop() : nullptr;
}

std::string Localized(std::string_view key) {
  // Without a localization service the key itself becomes the visible text.
  auto localization = ::Velmora::Core::Localization();
  return localization ? localization->GetString(key) : std::string(key);
}

void SetActive(const ::Engine::Ref<::Engine::SceneObject>& object, bool active) {
  if (auto* shown = object.Get()) shown->SetActive(active);
}

void ShowTile(SpecialOfferWindowTile& tile, const std::string& icon, const std::string& text) {
  if (auto* label = tile.text.Get()) label->SetText(text);
  auto* image = tile.image.Get();
  // An empty icon name, or one that yields no sprite, leaves the image with the picture it already
  // has.
  if (!image || icon.empty()) return;
  if (auto sprite = ShopIcon(icon)) image->sprite = std::move(sprite);
}

std::shared_ptr<Car::CarLoadSetting> CatalogueCar(std::string_view uniqueName) {
  auto* shop = TheShop();
  return shop ? shop->FindCar(uniqueName) : nullptr;
}

}  // namespace

void SpecialOfferWindow::Init() {
  if (!takeButton && footer) takeButton = footer->GetComponentInChildren<::Engine::Button>(true);
  if (auto* button = takeButton.Get()) taken_ = button->onClick.Connect([this] { TakeOffer(); });
}

void SpecialOfferWindow::Show(const std::shared_ptr<SpecialOffer>& offer, ::Utils::UI::Window* backWindow) {
  // SetUpItem lets one skin through per showing, so the mark must be cleared before the tiles are
  // filled again.
  isSkin = false;
  currentOffer = offer;
  Window::Show(backWindow, nullptr);
  // A null offer still opens the window but leaves the tiles alone, and TakeOffer then returns at
  // once because currentOffer is null.
  if (!offer) return;
  // The shorter list sets the limit: with 4 tiles and 3 items the loop stops after 3, so neither
  // list is read past its end.
  const std::size_t count = std::min(tiles.size(), offer->items.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (auto* tile = tiles[i].Get()) SetUpItem(*tile, offer->items[i]);
  }
}

// Stores the item first, then tests its concrete type. A pack that cannot be used sends the method
// into itself with the pack's fallbackItem, which overwrites currentItem, so the tile finally
// holds the item that will be granted. The recursion ends at a usable item or at a null fallback,
// which leaves the tile with no item and an empty text.
void SpecialOfferWindow::SetUpItem(SpecialOfferWindowTile& tile, const std::shared_ptr<BuyItem>& item) {
  tile.currentItem = item;
  if (!item) return ShowTile(tile, "", "");
  if (auto pack = std::dynamic_pointer_cast<CurrencyPack>(item)) {
    return ShowTile(tile, pack->icon, std::to_string(pack->value()));
  }
  if (auto bonus = std::dynamic_pointer_cast<SpecialBonus>(item)) {
    if (!Player::BoostRefils::Instance().CanUse()) return SetUpItem(tile, bonus->fallbackItem);
    // An amount of 1 reads as the localized boost text, while 3 reads as "3x".
    const std::int32_t amount = bonus->amount();
    return ShowTile(tile, bonus->icon,
                    amount == 1 ? Localized(kInstantBoostKey) : ::Velmora::Utility::Format(kAmountFormat, amount));
  }
  if (auto carPack = std::dynamic_pointer_cast<CarPack>(item)) {
    if (!carPack->CanBeUsed()) return SetUpItem(tile, carPack->fallbackItem);
    const auto* player = ThePlayer();
    const auto current = carPack->CurrentCar();
    // A new car is picked when none is chosen yet or the player already owns the chosen one.
    // Without a player only the empty name triggers it.
    if (current.empty() || (player && player->IsCarOwned(current))) carPack->RefreshCurrentCar();
    // The name is read from the pack again because the refresh above may have replaced it.
    const auto car = CatalogueCar(carPack->CurrentCar());
    return ShowTile(tile, car ? car->icon : std::string(), "");
  }
  if (auto skinPack = std::dynamic_pointer_cast<SpecialSkinPack>(item)) {
    // Of two usable skin packs in one offer, the first is shown as a skin and the second gives way
    // to its fallback, since isSkin is set by then.
    if (!skinPack->CanBeUsed() || isSkin) return SetUpItem(tile, skinPack->fallbackItem);
    if (!skinPack->CurrentCarWithoutSkin()) skinPack->RefreshCurrentSkin();
    // Set only after the pack has been accepted, so an unusable skin pack does not take the single
    // skin place.
    isSkin = true;
    const auto car = skinPack->CurrentCarWithoutSkin();
    return ShowTile(tile, car ? car->specialIcon : std::string(), Localized(kSkinKey));
  }
  ShowTile(tile, item->icon, Localized(item->nameLocaleKey));
}

void SpecialOfferWindow::OnStartShowing() {
  SetActive(noInternetText, false);
  SetActive(footer, false);
  SetActive(loadingObject, true);
  // An earlier probe is stopped before a new one starts; otherwise its late answer could switch
  // the footer while the new probe is still running.
  if (probe_) StopRoutine(probe_);
  probe_ = StartRoutine(ShopWindow::CheckInternetConnection([this](bool connected) { OnConnectionChecked(connected); }));
  if (auto* square = IPromoSquare::Instance()) square->Hide();
}

void SpecialOfferWindow::OnStartHiding() {
  if (auto* square = IPromoSquare::Instance()) square->Show();
}

void SpecialOfferWindow::OnConnectionChecked(bool connected) {
  SetActive(loadingObject, false);
  SetActive(noInternetText, !connected);
  SetActive(footer, connected);
}

void SpecialOfferWindow::Update() {
  // In any other window state the Escape key is ignored and the countdown text stands still.
  if (CurrentState() != State::Shown) return;
  if (::Engine::Input::GetKeyUp(::Engine::KeyCode::Escape)) {
    Close();
    return;
  }
  auto* shop = TheShop();
  if (auto* text = timeLeftText.Get(); text && shop) text->SetText(FormatOfferLeftTime(shop->OfferRefreshLeftTime()));
}

void SpecialOfferWindow::Close() {
  Hide();
  if (auto* sounds = Level::UiSounds::Instance()) sounds->PlayButton();
}

void SpecialOfferWindow::BackToMainWidow() {
  ForgetHistory();
  Hide();
  if (auto* main = Screens::MainWindow::Instance()) main->Show();
}

void SpecialOfferWindow::TakeOffer() {
  if (!currentOffer) return;
  // Must run before GrantTiles: it reads the wallet as the starting point, and after the grant it
  // would count up from sums that already include the offer.
  PlayOfferCurrencyAnimation();
  if (auto* shop = TheShop()) shop->HigherOfferTier();
  BackToMainWidow();
  // currentOffer shares ownership of the offer, so it is still there to be granted after the shop
  // has changed its tier.
  GrantTiles();
}

// Adds up the currency packs found in the tiles. Packs of 500 and 200 cash and one of 30 gems give
// cash 700 and gems 30; other items add nothing.
OfferCurrencyTotals SpecialOfferWindow::GrantedCurrency() const {
  OfferCurrencyTotals totals;
  if (!currentOffer) return totals;
  const std::size_t count = std::min(tiles.size(), currentOffer->items.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto* tile = tiles[i].Get();
    const auto pack = tile ? std::dynamic_pointer_cast<CurrencyPack>(tile->currentItem) : nullptr;
    if (!pack) continue;
    (pack->type == CurrencyPack::CurrencyType::Gems ? totals.gems : totals.cash) += pack->value();
  }
  return totals;
}

// The flight counts what the tiles really grant (a pack standing in for a car or skin included) and
// ends on the wallet's own totals, so the top bar never shows a sum the player did not get.
void SpecialOfferWindow::PlayOfferCurrencyAnimation() {
  const OfferCurrencyTotals totals = GrantedCurrency();
  if (totals.cash == 0 && totals.gems == 0) return;
  auto* player = ThePlayer();
  auto* topBar = Screens::TopBarWindow::Instance();
  auto* animation = ::UI::CurrencyAnimation::Instance();
  // Only the flight is skipped here; TakeOffer goes on to grant the tiles all the same.
  if (!player || !topBar || !animation) return;
  const std::int64_t cashBefore = player->Cash();
  const std::int64_t gemsBefore = player->Gems();
  // One counter drives both currencies, running from 0 to their capped sum.
  const std::int32_t total = Screens::SaturatedSum(totals.cash, totals.gems);
  ::Engine::Ref<::Engine::Text> cashText = topBar->CashText();
  ::Engine::Ref<::Engine::Text> gemsText = topBar->GemsText();
  const bool withCash = totals.cash > 0;
  const bool withGems = totals.gems > 0;
  const auto kind = withCash && withGems ? ::UI::CurrencyAnimation::SpriteKind::CoinsAndGems
                    : withGems           ? ::UI::CurrencyAnimation::SpriteKind::Gem
                                         : ::UI::CurrencyAnimation::SpriteKind::Coin;
  // Turns the shared counter into a fraction and applies it to each currency. With 300 cash and
  // 100 gems the total is 400; at 200 the fraction is 0.5, so the texts show the old sums plus 150
  // cash and 50 gems. The old sums are captured by value because the wallet itself changes while
  // the flight is running.
  const auto step = [=](std::int32_t counted) {
    const double p = total > 0 ? static_cast<double>(counted) / total : 1.0;
    if (auto* text = cashText.Get(); text && withCash) {
      text->SetText(Screens::TopBarWindow::CashText(
          Screens::SaturatedSum(cashBefore, static_cast<std::int64_t>(p * static_cast<double>(totals.cash)))));
    }
    if (auto* text = gemsText.Get(); text && withGems) {
      text->SetText(Screens::TopBarWindow::GemsText(
          Screens::SaturatedSum(gemsBefore, static_cast<std::int64_t>(p * static_cast<double>(totals.gems)))));
    }
  };
  // Looks the player up again instead of keeping the pointer, as this runs later; with no player
  // the texts stay at the last step.
  const auto completed = [cashText, gemsText, withCash, withGems] {
    const auto* owner = ThePlayer();
    if (!owner) return;
    if (auto* text = cashText.Get(); text && withCash) text->SetText(Screens::TopBarWindow::CashText(owner->Cash()));
    if (auto* text = gemsText.Get(); text && withGems) text->SetText(Screens::TopBarWindow::GemsText(owner->Gems()));
  };
  const glm::vec3 from = takeButton ? takeButton->Transform().Position() : Transform().Position();
  // The flight heads for the cash text even when only gems are granted, and stays at its start
  // point if there is no cash text.
  const glm::vec3 to = cashText ? cashText->Transform().Position() : from;
  animation->PlayAnimation(0, total, from, to, step, completed, kind);
}

void SpecialOfferWindow::GrantTiles() {
  if (!currentOffer) return;
  const std::size_t count = std::min(tiles.size(), currentOffer->items.size());
  // Depends on tile order: a skin pack is told about a car only if that car stands earlier in the
  // row. A car followed by a skin calls Use(false) on the skin, while a skin followed by a car
  // calls the plain Use on both.
  bool carGranted = false;
  for (std::size_t i = 0; i < count; ++i) {
    const auto* tile = tiles[i].Get();
    const auto item = tile ? tile->currentItem : nullptr;
    if (!item) continue;
    if (auto skinPack = std::dynamic_pointer_cast<SpecialSkinPack>(item); skinPack && carGranted) {
      // The car just granted stays the one the player drives.
      skinPack->Use(false);
    } else {
      item->Use();
    }
    // Tests the resolved item, so a car pack that was replaced by a currency pack does not count
    // as a car.
    carGranted = carGranted || std::dynamic_pointer_cast<CarPack>(item) != nullptr;
  }
}

}  // namespace Game::Shop
