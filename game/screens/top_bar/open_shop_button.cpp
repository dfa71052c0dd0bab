/*
 * Connects a button found among its object's children to a handler that looks up the shop on each
 * click, so a shop created later still opens.
 */
#include "game/screens/top_bar/open_shop_button.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/screens/seams/later_screens.h"

namespace Game::Screens {

void OpenShopButton::Awake() {
  if (auto* button = GameObject().GetComponentInChildren<::Engine::Button>(true)) {
    clicked_ = button->onClick.Connect([this] { OpenShow(); });
  }
}

void OpenShopButton::OpenShow() {
  if (auto* shop = FindScreenWindow<IShopScreen>()) shop->Show();
}

}  // namespace Game::Screens
