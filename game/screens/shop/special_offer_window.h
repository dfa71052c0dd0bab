#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/windows/window_singleton.h"
#include "game/screens/seams/later_screens.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Game::Shop {

struct BuyItem;
struct SpecialOffer;

// One element of the offer on display: what it shows, and the item it grants after fallbacks.
class SpecialOfferWindowTile : public ::Engine::Behaviour {
 public:
  ::Engine::Ref<::Engine::Image> image;
  ::Engine::Ref<::Engine::Text> text;
  std::shared_ptr<BuyItem> currentItem;
};

// What taking an offer grants in currency, read from its tiles before anything is granted.
struct OfferCurrencyTotals {
  std::int64_t cash = 0;
  std::int64_t gems = 0;
};

// One special offer as a row of tiles, taken whole with the footer's button (shown once the
// connection probe has answered) and flown to the top bar.
class SpecialOfferWindow : public ::Utils::UI::WindowSingleton<SpecialOfferWindow>,
                           public Screens::ISpecialOfferScreen {
 public:
  static constexpr std::string_view kInstantBoostKey = "instant_boost";
  static constexpr std::string_view kSkinKey = "skin";
  static constexpr std::string_view kAmountFormat = "{0}x";

  std::vector<::Engine::Ref<SpecialOfferWindowTile>> tiles;
  ::Engine::Ref<::Engine::Text> timeLeftText;
  ::Engine::Ref<::Engine::SceneObject> loadingObject;
  ::Engine::Ref<::Engine::SceneObject> noInternetText;
  ::Engine::Ref<::Engine::SceneObject> footer;
  // Takes the offer; the first button under the footer when the builder leaves it empty.
  ::Engine::Ref<::Engine::Button> takeButton;
  std::shared_ptr<SpecialOffer> currentOffer;
  bool isSkin = false;

  void Show(const std::shared_ptr<SpecialOffer>& offer, ::Utils::UI::Window* backWindow) override;
  void SetUpItem(SpecialOfferWindowTile& tile, const std::shared_ptr<BuyItem>& item);
  void OnConnectionChecked(bool connected);
  void Close();
  void BackToMainWidow();
  void TakeOffer();

  // The currency the tiles grant, fall-back packs included.
  OfferCurrencyTotals GrantedCurrency() const;

 protected:
  void Init() override;
  void OnStartShowing() override;
  void OnStartHiding() override;
  void Update() override;

 private:
  void PlayOfferCurrencyAnimation();
  void GrantTiles();

  ::Engine::RoutineHandle probe_;
  ::Engine::Connection taken_;
};

}  // namespace Game::Shop
