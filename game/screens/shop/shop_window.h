#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "game/foundation/pools/node_pool.h"
#include "game/foundation/windows/window_singleton.h"
#include "game/screens/seams/later_screens.h"
#include "game/screens/shop/shop_window_items.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Game::Shop {

// "02:05:09" for 1 day 2 h 5 min 9 s: the time of the day left, two digits each; nothing below 0.
std::string FormatOfferLeftTime(std::chrono::system_clock::duration left);

// The shop: the current special offer with its countdown, the currency packs and the instant-boost
// bonuses, laid out anew each time the window opens and the connection probe has answered. Offline,
// the rows stay hidden behind the "no internet" notice.
class ShopWindow : public ::Utils::UI::WindowSingleton<ShopWindow>, public Screens::IShopScreen {
 public:
  static constexpr std::string_view kNoProbeMessage =
      "Shop: no connectivity probe is set (sdk.connectivityProbe): the shop shows its items without one";

  ::Engine::Ref<::Engine::Transform> content;
  ::Engine::Ref<::Engine::SceneObject> noInternetText;
  ::Engine::Ref<::Engine::SceneObject> loadingObject;
  ::Utils::NodePool<ShopWindowOfferItem> offersPool;
  ::Utils::NodePool<ShopWindowCurrencyItem> currencyItemsPool;
  ::Utils::NodePool<ShopWindowBonusItem> bonusItemsPool;
  ::Engine::Ref<ShopWindowOfferItem> currentOfferItem;

  // The probe shared with the special offer window: connected is true when the probe page answered
  // (or when no probe is set). Start the routine on the window that waits for it.
  static ::Engine::Routine CheckInternetConnection(std::function<void(bool)> connected);

  void OnConnectionChecked(bool connected);
  void SetUpItems();
  void Close();

  ::Utils::UI::Window& ScreenWindow() override { return *this; }

 protected:
  void Init() override;
  void OnStartShowing() override;
  void Update() override;

 private:
  ::Engine::RoutineHandle probe_;
};

}  // namespace Game::Shop
