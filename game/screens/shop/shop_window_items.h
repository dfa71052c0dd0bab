#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/scene/ref_remap.h"
#include "game/foundation/pools/node_pool_item.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Game::Shop {

struct CurrencyPack;
struct SpecialBonus;
struct SpecialOffer;

// A row of the shop window: its background, its icon and the button that takes what it offers.
class ShopWindowItem : public ::Utils::NodePoolItem {
 public:
  ::Engine::Ref<::Engine::Image> bgImg;
  ::Engine::Ref<::Engine::Image> iconImg;
  // The first button under the row when the builder leaves it empty.
  ::Engine::Ref<::Engine::Button> button;

  void Init(ReturningToPool onReturned) override;
  // Plays the button click sound; the rows add what they do.
  virtual void OnButtonClicked();
  // A cloned row names its own pictures, texts and button.
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 protected:
  void ShowIcon(const std::string& icon);

 private:
  ::Engine::Connection clicked_;
};

// A currency pack: granted at once, then flown to the top bar's counter.
class ShopWindowCurrencyItem : public ShopWindowItem {
 public:
  ::Engine::Ref<::Engine::Image> cashBg;
  ::Engine::Ref<::Engine::Image> gameBg;
  ::Engine::Ref<::Engine::Text> valueText;
  ::Engine::Ref<::Engine::Text> currencyNameText;
  ::Engine::Color cashColor = ::Engine::Color::White();
  ::Engine::Color gemsColor = ::Engine::Color::White();
  std::string cashLocaleKey = "cash_locale_key";
  std::string gemsLocalKey = "gems_locale_key";
  std::shared_ptr<CurrencyPack> CurrentPack;

  void Set(const std::shared_ptr<CurrencyPack>& pack);
  void OnButtonClicked() override;
  void TakePack();
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

// An instant-boost bonus, earned by watching a rewarded video.
class ShopWindowBonusItem : public ShopWindowItem {
 public:
  static constexpr std::string_view kNameKey = "instant_boost";
  static constexpr std::string_view kAmountFormat = "{0}X {1}";

  ::Engine::Ref<::Engine::Text> rewardName;
  std::shared_ptr<SpecialBonus> currentBonus;

  void Set(const std::shared_ptr<SpecialBonus>& bonus);
  void OnButtonClicked() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

// The current special offer with its countdown; opens the offer window.
class ShopWindowOfferItem : public ShopWindowItem {
 public:
  ::Engine::Ref<::Engine::Text> leftTimeText;
  std::shared_ptr<SpecialOffer> CurrentOffer;

  void Set(const std::shared_ptr<SpecialOffer>& offer);
  void OnButtonClicked() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Shop
