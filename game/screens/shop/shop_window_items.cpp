/*
 * Fills the shop's rows and carries out what their buttons do. The base row connects its button
 * once, and a press goes through a virtual call to the derived row, which plays the click sound
 * and then acts on the item last given to Set. A currency row grants its pack and animates the top
 * bar's counter, a bonus row grants after a rewarded video, and an offer row opens the offer
 * screen. Player and shop are looked up at each use, so a row keeps no pointer to either.
 */
#include "game/screens/shop/shop_window_items.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/core/utility/format.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/widgets/currency_animation.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "game/screens/common/remote_economy.h"
#include "game/screens/shop/shop_icon.h"
#include "game/screens/shop/shop_items.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Shop {

namespace {

Player::PlayerFacade* ThePlayer() {
  auto* level = Level::IDuelLevel::Instance();
  return level ? level->Player() : nullptr;
}

LevelShop* TheShop() {
  auto* level = Level::IDuelLevel::Instance();
  return level ? level->Shop() : nullptr;
}

std::string Localized(std::string_view key) {
  // Without a localization service the key itself is shown.
  auto localization = ::Velmora::Core::Localization();
  return localization ? localization->GetString(key) : std::string(key);
}

void Write(const ::Engine::Ref<::Engine::Text>& text, const std::string& value) {
  if (auto* shown = text.Get()) shown->SetText(value);
}

void SetActive(const ::Engine::Ref<::Engine::Image>& image, bool active) {
  if (auto* shown = image.Get()) shown->GameObject().SetActive(active);
}

}  // namespace

void ShopWindowItem::Init(ReturningToPool onReturned) {
  NodePoolItem::Init(std::move(onReturned));
  if (!button) button = GameObject().GetComponentInChildren<::Engine::Button>(true);
  auto* clickable = button.Get();
  if (!clickable) return;
  // A clone's button starts with its template's listeners, and pressing it bought the template
  // row's pack as well: the row's button acts only through the row itself.
  clickable->onClick.Clear();
  // The handler captures this row, and the connection is kept in the row's own member.
  clicked_ = clickable->onClick.Connect([this] { OnButtonClicked(); });
}

// Each override runs its base first, then remaps its own references. A reference field added to a
// row has to be added here as well, or a clone would keep pointing at the template's object.
void ShopWindowItem::RemapReferences(const ::Engine::RefRemap& remap) {
  NodePoolItem::RemapReferences(remap);
  remap(bgImg);
  remap(iconImg);
  remap(button);
}

void ShopWindowCurrencyItem::RemapReferences(const ::Engine::RefRemap& remap) {
  ShopWindowItem::RemapReferences(remap);
  remap(cashBg);
  remap(gameBg);
  remap(valueText);
  remap(currencyNameText);
}

void ShopWindowBonusItem::RemapReferences(const ::Engine::RefRemap& remap) {
  ShopWindowItem::RemapReferences(remap);
  remap(rewardName);
}

void ShopWindowOfferItem::RemapReferences(const ::Engine::RefRemap& remap) {
  ShopWindowItem::RemapReferences(remap);
  remap(leftTimeText);
}

void ShopWindowItem::OnButtonClicked() {
  if (auto* sounds = Level::UiSounds::Instance()) sounds->PlayButton();
}

void ShopWindowItem::ShowIcon(const std::string& icon) {
  auto* image = iconImg.Get();
  if (!image || icon.empty()) return;
  // When no sprite is found the image keeps the one it has.
  if (auto sprite = ShopIcon(icon)) image->sprite = std::move(sprite);
}

void ShopWindowCurrencyItem::Set(const std::shared_ptr<CurrencyPack>& pack) {
  // Stored before the null check, so a row given no pack also grants nothing when pressed.
  CurrentPack = pack;
  if (!pack) return;
  Write(valueText, std::to_string(pack->value()));
  ShowIcon(pack->icon);
  const bool gems = pack->type == CurrencyPack::CurrencyType::Gems;
  if (auto* name = currencyNameText.Get()) {
    name->SetText(Localized(gems ? gemsLocalKey : cashLocaleKey));
    name->color = gems ? gemsColor : cashColor;
  }
  SetActive(gameBg, gems);
  SetActive(cashBg, !gems);
  if (auto* background = bgImg.Get()) {
    const auto& chosen = gems ? gameBg : cashBg;
    // The row's background takes over the sprite of the image chosen for the currency; the test
    // skips the case where both are the same image.
    if (chosen && chosen.Get() != background) background->sprite = chosen->sprite;
  }
}

void ShopWindowCurrencyItem::OnButtonClicked() {
  ShopWindowItem::OnButtonClicked();
  TakePack();
}

void ShopWindowCurrencyItem::TakePack() {
  auto* player = ThePlayer();
  if (!CurrentPack || !player) return;
  const bool gems = CurrentPack->type == CurrencyPack::CurrencyType::Gems;
  // Read before Use, so the animation can start from the balance the player had before the pack.
  const std::int32_t from = gems ? player->Gems() : player->Cash();
  const std::int32_t value = CurrentPack->value();
  CurrentPack->Use();
  // The counter ends on what the wallet holds, whatever the pack added.
  std::string (*format)(std::int32_t) = gems ? static_cast<std::string (*)(std::int32_t)>(&Screens::TopBarWindow::GemsText)
                                             : static_cast<std::string (*)(std::int32_t)>(&Screens::TopBarWindow::CashText);
  // Looks the player up again at each call, since the animation may end long after the press;
  // without a player it gives 0.
  const auto total = [gems] {
    const auto* owner = ThePlayer();
    return owner ? (gems ? owner->Gems() : owner->Cash()) : 0;
  };
  auto* topBar = Screens::TopBarWindow::Instance();
  ::Engine::Text* counter = topBar ? (gems ? topBar->GemsText() : topBar->CashText()) : nullptr;
  auto* animation = ::UI::CurrencyAnimation::Instance();
  // With no animation to play, a counter that exists gets the new balance at once. The pack is
  // granted either way.
  if (!counter || !animation) {
    if (counter) counter->SetText(format(total()));
    return;
  }
  ::Engine::Ref<::Engine::Text> target = counter;
  // Display only, as the wallet has already changed. From 200 gems with a pack of 50 the counter
  // runs from 200 to 250, and the last callback then writes the real total. Both callbacks hold
  // the counter as a Ref and test it, because the text may be gone by then.
  animation->PlayAnimation(
      from, Screens::SaturatedSum(from, value), Transform().Position(), counter->Transform().Position(),
      [target, format](std::int32_t shown) {
        if (auto* text = target.Get()) text->SetText(format(shown));
      },
      [target, format, total] {
        if (auto* text = target.Get()) text->SetText(format(total()));
      },
      gems ? ::UI::CurrencyAnimation::SpriteKind::Gem : ::UI::CurrencyAnimation::SpriteKind::Coin);
}

void ShopWindowBonusItem::Set(const std::shared_ptr<SpecialBonus>& bonus) {
  currentBonus = bonus;
  if (!bonus) return;
  const std::int32_t amount = bonus->amount();
  const std::string name = Localized(kNameKey);
  // An amount of 1 shows the name alone; 10 with the name "Boost" shows "10X Boost".
  Write(rewardName, amount == 1 ? name : ::Velmora::Utility::Format(kAmountFormat, amount, name));
  ShowIcon(bonus->icon);
}

void ShopWindowBonusItem::OnButtonClicked() {
  ShopWindowItem::OnButtonClicked();
  // Taken at the press, so giving the row another bonus during the video doesn't change what is
  // granted. The weak pointer doesn't keep the bonus alive: if it is gone by then, nothing is
  // granted.
  std::weak_ptr<SpecialBonus> bonus = currentBonus;
  AdsConfig::Instance().ShowVideoAd(
      VideoAdEnum::InstantBoost, [] {},
      [bonus] {
        // The only callback that grants. Use checks the refills again, so the fallback item is
        // used if they became unavailable during the video.
        if (auto granted = bonus.lock()) granted->Use();
      },
      [] {});
}

void ShopWindowOfferItem::Set(const std::shared_ptr<SpecialOffer>& offer) {
  CurrentOffer = offer;
  // The time left comes from the shop and not from the offer, so the countdown is written even
  // when the offer is null. The shop window calls this at each update while shown.
  if (auto* shop = TheShop()) Write(leftTimeText, FormatOfferLeftTime(shop->OfferRefreshLeftTime()));
}

void ShopWindowOfferItem::OnButtonClicked() {
  ShopWindowItem::OnButtonClicked();
  auto* offerScreen = Screens::FindScreen<Screens::ISpecialOfferScreen>();
  // Without an offer screen or an offer, the press does nothing beyond the click sound.
  if (!offerScreen || !CurrentOffer) return;
  offerScreen->Show(CurrentOffer, ShopWindow::Instance());
}

}  // namespace Game::Shop
