/*
 * Runs the garage screen: lists the cars, changes the player's car and shows the garage room's
 * level. OnShown switches the match off and builds the entries anew, and OnHidden switches the
 * match on again. Clicking, getting or trying a car ends in OnItemClicked, which asks the level
 * for the change; its callback then refreshes the skins and raises OnCarChanged. selectedItem_
 * carries the highlighted entry between these calls.
 */
#include "game/screens/cars/select_car_window.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/screens/cars/select_car_skins_list.h"
#include "game/screens/common/screen_services.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/seams/garage_room.h"
#include "game/screens/seams/screens_level.h"
#include "game/screens/top_bar/bottom_view.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Screens {

namespace {

// The model in the player's slot: the profile's car facade, else the match's player car.
::Game::Car::CarObject* PlayerCarModel() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (!level) return nullptr;
  if (auto* player = level->Player()) {
    if (auto* facade = player->carFacade.Get(); facade && facade->car) return facade->car.Get();
  }
  if (auto* versus = level->VersusManager()) {
    if (auto* facade = versus->playerCarFacade.Get(); facade && facade->car) return facade->car.Get();
  }
  return nullptr;
}

}  // namespace

void SelectCarWindow::Init() {
  // The skins page switches itself off after its set-up, so the search has to include inactive
  // objects.
  skinsList_ = GameObject().GetComponentInChildren<SelectCarSkinsList>(true);
  if (auto* parent = itemsParent.Get()) pool_.Init(parent->Transform());
  // The button reads the same with or without a garage room to upgrade.
  if (auto* label = upgradeText.Get()) label->SetText(Localized(upgradeButtonLocaleKey) + " <sprite=1>");
  FollowGarageRoom();
}

// The garage room may be built after this window: it is looked for again until it is found.
void SelectCarWindow::FollowGarageRoom() {
  // The method runs on every showing, and a second connection would handle each level change
  // twice.
  if (garadgeLevelChanged_.Connected()) return;
  if (auto* room = FindScreen<IGarageRoom>()) {
    garadgeLevelChanged_ = room->GaradgeLevelChangedEvent().Connect(::Engine::Bind(this, &SelectCarWindow::OnGaradgeLevelChanged));
    // The event tells of later changes only, so the present level is written at once.
    OnGaradgeLevelChanged(room->GaradgeLevel());
  }
}

void SelectCarWindow::OnStartShowing() {
  FollowGarageRoom();
  // Cash, car and skin may have changed while the window was away.
  if (auto* skins = skinsList_.Get()) skins->RefreshItems();
}

void SelectCarWindow::OnShown() {
  SetMatchEnabled(false);
  // The old entries go back first, so that a reopened window does not list the cars twice.
  HideItems();
  DisplayItems(OrderedCatalogue());
  AdsConfig::Instance().HideBanner();
}

void SelectCarWindow::OnHidden() { SetMatchEnabled(true); }

void SelectCarWindow::Update() {
  if (!IsHidden() && ::Engine::Input::GetKeyUp(::Engine::KeyCode::Escape)) Close();
}

void SelectCarWindow::SetMatchEnabled(bool enabled) {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (auto* versus = level ? level->VersusManager() : nullptr) versus->SetEnabled(enabled);
}

// Owned cars first, then the others, each group in catalogue order.
std::vector<std::shared_ptr<Car::CarLoadSetting>> SelectCarWindow::OrderedCatalogue() const {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  const auto* shop = level ? level->Shop() : nullptr;
  if (!shop) return {};
  auto cars = shop->carsLoadSettings;
  std::erase(cars, nullptr);
  // Partitioning a copy leaves the shop's own order alone. With B and D owned, A, B, C, D becomes
  // B, D, A, C.
  std::stable_partition(cars.begin(), cars.end(), [this](const auto& car) { return IsCarUnlocked(*car); });
  return cars;
}

bool SelectCarWindow::IsCarUnlocked(const Car::CarLoadSetting& car) const {
  const auto* player = CurrentPlayer();
  if (!player) return false;
  // Ownership goes by the car's unique name, not by its settings object. Without a player no car
  // counts as owned.
  const auto& owned = player->unlockedCars();
  return std::find(owned.begin(), owned.end(), car.uniqueName) != owned.end();
}

void SelectCarWindow::HideItems() {
  // The reference is dropped before the pool takes the entries back, or a later click would
  // deselect an entry that may by then stand for another car.
  selectedItem_.Reset();
  pool_.Clear();
}

void SelectCarWindow::DisplayItems(const std::vector<std::shared_ptr<Car::CarLoadSetting>>& cars) {
  auto* parent = itemsParent.Get();
  auto* origin = pool_.Origin();
  if (!parent || !origin) return;
  const auto* originRect = origin->rectTransform();
  const float height = originRect ? originRect->Rect().height : 0.0f;
  // With itemsOnPage at 6 and 4 cars this gives 4, and a negative setting gives 0. Cars past the
  // limit get no entry; as owned cars come first, the others are cut before them.
  const int count = std::max(0, std::min(itemsOnPage, static_cast<int>(cars.size())));
  // The parent grows to fit its rows: a height of 200 and a spacing of 10 would make 630 for three
  // entries.
  parent->SetSizeWithCurrentAnchors(::Engine::RectAxis::Vertical, (height + kItemsSpacing) * static_cast<float>(count));
  if (itemsOnPage < 1) return;
  const auto* player = CurrentPlayer();
  float y = startPos.y - kItemsSpacing;
  for (int i = 0; i < count; ++i) {
    const auto& car = cars[static_cast<std::size_t>(i)];
    auto& item = pool_.GetItem();
    item.Transform().SetParent(&parent->Transform(), false);
    auto* rect = item.rectTransform();
    if (rect) rect->SetAnchoredPosition({startPos.x, y});
    auto position = item.Transform().LocalPosition();
    // Only the depth is changed here; x and y stay where the anchored position put them.
    item.Transform().SetLocalPosition({position.x, position.y, 0.0f});
    item.Set({car, IsCarUnlocked(*car), ::Engine::Bind(this, &SelectCarWindow::OnItemClicked),
              ::Engine::Bind(this, &SelectCarWindow::OnItemGot), ::Engine::Bind(this, &SelectCarWindow::OnItemTried)});
    if (player && car->uniqueName == player->carName()) {
      item.SetIsSelected(true);
      // The car in use is unlocked on the list whether or not unlockedCars names it.
      item.Unlock(true);
      // Subscribers are told of the present car on each showing, not only after a change.
      if (auto* model = PlayerCarModel()) OnCarChanged.Raise(*model);
      selectedItem_ = &item;
    } else {
      item.SetIsSelected(false);
    }
    // Rows run downwards: with a start of 0, a height of 200 and a spacing of 10 they would lie at
    // -10, -220 and -430. An entry without a rect steps by the template's height.
    y -= (rect ? rect->Rect().height : height) + kItemsSpacing;
  }
}

void SelectCarWindow::UpdateItems() {
  for (const auto& ref : pool_.ReleasedItems()) {
    // Runs after a car was taken; entries that are already unlocked are left alone.
    if (auto* item = ref.Get(); item && !item->IsUnlocked()) item->Lock();
  }
}

void SelectCarWindow::OnItemClicked(SelectCarWindowItem& item) {
  // The old highlight goes before the new one is set, so clicking the selected entry again leaves
  // it selected.
  if (auto* previous = selectedItem_.Get()) previous->SetIsSelected(false);
  selectedItem_ = &item;
  item.SetIsSelected(true);
  const auto& car = item.currentCar();
  auto* level = IScreensLevel::Instance();
  if (!car || !level) return;
  ::Engine::Ref<SelectCarWindow> self = this;
  // The change may finish after the window is gone, hence the Ref. The model is looked up inside
  // the callback, because the one in the slot now is about to be replaced.
  level->ChangePlayerCar(car->uniqueName, true, [self] {
    auto* window = self.Get();
    auto* model = PlayerCarModel();
    if (window && model) window->PlayerCarChanged(*model);
  });
}

void SelectCarWindow::PlayerCarChanged(Car::CarObject& car) {
  // The skin entries come first, so that they already match the new car when OnCarChanged reaches
  // its subscribers.
  if (auto* skins = skinsList_.Get()) skins->RefreshItems();
  OnCarChanged.Raise(car);
}

void SelectCarWindow::OnItemTried(SelectCarWindowItem& item) { TakeCar(item); }

void SelectCarWindow::OnItemGot(SelectCarWindowItem& item) { TakeCar(item); }

void SelectCarWindow::TakeCar(SelectCarWindowItem& item) {
  item.Unlock(false);
  // The car is added before OnItemClicked, so the player has it when the level is asked to change
  // to it.
  if (auto* player = CurrentPlayer(); player && item.currentCar()) player->AddCar(*item.currentCar());
  OnItemClicked(item);
  UpdateItems();
}

void SelectCarWindow::OnGaradgeLevelChanged(std::int32_t level) {
  auto* room = FindScreen<IGarageRoom>();
  if (auto* label = garadgeLevel.Get()) {
    // A level of 2 is written as 3. When no room is found or it cannot be upgraded further, the
    // fixed text stands in place of a number.
    label->SetText(room && room->CanUpgrade() ? Localized(upgradeLevelLocaleKey) + " " + std::to_string(level + 1)
                                              : std::string(kMaxLevelText));
  }
  if (auto* label = upgradeText.Get()) label->SetText(Localized(upgradeButtonLocaleKey) + " <sprite=1>");
}

void SelectCarWindow::OpenCarsAndSkins() { OnCarsAndSkinsShowed.Raise(); }

void SelectCarWindow::ShowMainView() {
  if (auto* bottom = BottomView::Instance()) bottom->Show();
}

void SelectCarWindow::UpgradeGaradge() {
  auto* room = FindScreen<IGarageRoom>();
  // A refused upgrade ends here, without animation or sound. The label is not touched, as it
  // follows the room's own event.
  if (!room || !room->Upgrade()) return;
  for (const auto& ref : upgradeAnimations) {
    if (auto* animation = ref.Get()) animation->Play();
  }
  if (auto* sounds = ::SoundsController::Instance()) sounds->Play(garageUpgradeSound);
}

void SelectCarWindow::Close() {
  // The window hides before the level gets its trigger and the main menu is shown; Escape in
  // Update takes the same way out.
  Hide();
  if (auto* level = IScreensLevel::Instance()) level->SetLevelTrigger("Continue");
  if (auto* menu = MainWindow::Instance()) menu->Show();
}

}  // namespace Game::Screens
