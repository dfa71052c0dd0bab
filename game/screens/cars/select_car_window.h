#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/pools/node_pool.h"
#include "game/foundation/windows/window_singleton.h"
#include "game/screens/cars/select_car_window_item.h"
#include "game/screens/seams/later_screens.h"

namespace Engine {
class Animation;
class RectTransform;
class Text;
}  // namespace Engine

namespace Game::Car {
class CarLoadSetting;
class CarObject;
}  // namespace Game::Car

namespace Game::Screens {

class SelectCarSkinsList;

// The garage screen: the car catalogue with owned, locked and selected cars, cars offered for a
// rewarded video, the garage level with its upgrade, and the pages below it (skins, production,
// statistics). While it is on screen the match controller is off and the banner hidden. It charges
// nothing for a car and saves nothing itself: the profile and the level do.
class SelectCarWindow : public ::Utils::UI::WindowSingleton<SelectCarWindow>, public ISelectCarScreen {
 public:
  using CarChanged = ::Engine::Event<Car::CarObject&>;
  using CarsAndSkinsShowed = ::Engine::Event<>;

  static constexpr std::string_view kMaxLevelText = "MAX";
  static constexpr float kItemsSpacing = 10.0f;

  // Scene values.
  ::Engine::Ref<::Engine::RectTransform> itemsParent;
  int itemsOnPage = 9;
  glm::vec2 startPos{0.0f};
  ::Engine::Ref<::Engine::Text> garadgeLevel;
  ::Engine::Ref<::Engine::Text> upgradeText;
  std::vector<::Engine::Ref<::Engine::Animation>> upgradeAnimations;
  std::string garageUpgradeSound = "GarageUpgrade";
  std::string upgradeLevelLocaleKey = "upgrade_level";
  std::string upgradeButtonLocaleKey = "upgrade_button_text";

  // The player's car model after a listing or a car change.
  CarChanged OnCarChanged;
  // Raised when the player opens the car and skin lists: one event for the whole process, which the
  // player's profile follows from its creation on.
  static inline CarsAndSkinsShowed& OnCarsAndSkinsShowed = ::Game::ScreenSignals::OnCarsAndSkinsShowed;

  ::Utils::UI::Window& ScreenWindow() override { return *this; }

  SelectCarWindowItem* selectedItem() const { return selectedItem_.Get(); }
  SelectCarSkinsList* skinsList() const { return skinsList_.Get(); }
  const ::Utils::NodePool<SelectCarWindowItem>& pool() const { return pool_; }

  void DisplayItems(const std::vector<std::shared_ptr<Car::CarLoadSetting>>& cars);
  void HideItems();
  void UpdateItems();
  bool IsCarUnlocked(const Car::CarLoadSetting& car) const;
  void OnItemClicked(SelectCarWindowItem& item);
  void OnItemGot(SelectCarWindowItem& item);
  void OnItemTried(SelectCarWindowItem& item);
  void PlayerCarChanged(Car::CarObject& car);
  void OnGaradgeLevelChanged(std::int32_t level);

  // The controls' actions.
  void OpenCarsAndSkins();
  void ShowMainView();
  void UpgradeGaradge();
  void Close();

 protected:
  void Init() override;
  void OnStartShowing() override;
  void OnShown() override;
  void OnHidden() override;
  void Update() override;

 private:
  std::vector<std::shared_ptr<Car::CarLoadSetting>> OrderedCatalogue() const;
  void TakeCar(SelectCarWindowItem& item);
  void FollowGarageRoom();
  void SetMatchEnabled(bool enabled);

  ::Utils::NodePool<SelectCarWindowItem> pool_;
  ::Engine::Ref<SelectCarWindowItem> selectedItem_;
  ::Engine::Ref<SelectCarSkinsList> skinsList_;
  ::Engine::Connection garadgeLevelChanged_;
};

}  // namespace Game::Screens
