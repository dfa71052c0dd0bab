#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/windows/base_window.h"
#include "game/screens/cars/select_car_skin_item.h"
#include "game/screens/cars/select_car_skins_list.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/cars/select_car_window_item.h"
#include "game/screens/seams/garage_room.h"
#include "game/screens/seams/later_screens.h"
#include "tests/game/screens/screens_fixture.h"

namespace GameTesting {

// A shop window that only needs to be there and be shown.
class TestShopScreen : public Engine::Behaviour, public Game::Screens::IShopScreen {
 public:
  Utils::UI::Window& ScreenWindow() override { return *window; }
  Utils::UI::Window* window = nullptr;
};

// The garage room with a level a test sets; an upgrade is granted while below maxLevel.
class TestGarageRoom : public Engine::Behaviour, public Game::Screens::IGarageRoom {
 public:
  std::int32_t GaradgeLevel() const override { return level; }
  bool CanUpgrade() const override { return level < maxLevel; }
  bool Upgrade() override {
    ++upgradesAsked;
    if (!CanUpgrade()) return false;
    ++level;
    changed.Raise(level);
    return true;
  }
  Engine::Event<std::int32_t>& GaradgeLevelChangedEvent() override { return changed; }

  std::int32_t level = 0;
  std::int32_t maxLevel = 3;
  int upgradesAsked = 0;
  Engine::Event<std::int32_t> changed;
};

// The screens' level with the player's car in its slot (a facade holding a model), the garage
// screen with its car entries and its skins page, the shop window and the garage room.
class CarsTest : public ScreensTest {
 protected:
  static constexpr float kItemHeight = 100.0f;

  CarsTest() {
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": {"owned": "Owned", "locked": "Locked", "selected": "Selected",
        "select": "Select", "upgrade_level": "Level", "upgrade_button_text": "Upgrade", "player": "Driver",
        "garage_title": "Garage", "cars_tab": "Cars", "skins_tab": "Skins", "video_free": "Free", "try_car": "Try"}}})");
  }

  static Engine::SceneObject& Child(Engine::SceneObject& parent, const char* name) {
    auto& made = Engine::SceneObject::Create(name);
    made.Transform().SetParent(&parent.Transform(), false);
    return made;
  }

  // The framework (with the SDK when withAds), the level, its catalogue and the player's car.
  void StartLevel(bool withAds = false, const std::string& remote = "") {
    if (withAds) {
      if (!remote.empty()) WriteRemote(remote);
      StartAds();
    } else {
      StartRemote(remote);
    }
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    MakeLevel();
    for (const char* name : {"Van", "Jeep", "Truck", "Rover", "Coupe", "Sedan"}) {
      auto car = std::make_shared<Game::Car::CarLoadSetting>();
      car->uniqueName = name;
      shop->carsLoadSettings.push_back(car);
    }
    // Each car keeps its saved record under its own name.
    for (const auto& car : shop->carsLoadSettings) car->SetName(car->uniqueName);
    CreateShop();
    auto& facadeObject = Engine::SceneObject::Create("PlayerCarFacade");
    facade = &facadeObject.AddComponent<Game::Car::CarFacade>();
    model = &Engine::SceneObject::Create("PlayerModel").AddComponent<Game::Car::CarObject>();
    facade->car = model;
    player->carFacade = facade;
  }

  void MakeShopScreen() {
    auto& object = Engine::SceneObject::Create("ShopWindow");
    shopWindow = &object.AddComponent<Utils::UI::BaseWindow>();
    object.AddComponent<TestShopScreen>().window = shopWindow;
    shopWindow->Initialize();
  }

  // The template car entry under the list's parent: the whole entry is its button.
  Game::Screens::SelectCarWindowItem& MakeCarItem(Engine::SceneObject& parent) {
    auto& object = Child(parent, "CarItem");
    object.AddComponent<Engine::RectTransform>().SetSizeDelta({300.0f, kItemHeight});
    auto& item = object.AddComponent<Game::Screens::SelectCarWindowItem>();
    item.button = &object.AddComponent<Engine::Button>();
    item.backgroundImage = &object.AddComponent<Engine::Image>();
    auto& content = Child(object, "Content");
    item.content = &content.Transform();
    item.carImage = &Child(content, "Car").AddComponent<Engine::Image>();
    item.text = &Child(content, "Label").AddComponent<Engine::Text>();
    item.tryButton = &Child(content, "Try").AddComponent<Engine::Button>();
    item.ownedBgSprite = std::make_shared<Engine::Sprite>();
    item.lockedBgSprite = std::make_shared<Engine::Sprite>();
    item.selectedBgSprite = std::make_shared<Engine::Sprite>();
    return item;
  }

  // The template skin entry: its preview backgrounds, swatches, icon, texture and one button.
  Game::Screens::SelectCarSkinItem& MakeSkinItem(Engine::SceneObject& parent) {
    auto& object = Child(parent, "SkinItem");
    object.AddComponent<Engine::RectTransform>();
    auto& item = object.AddComponent<Game::Screens::SelectCarSkinItem>();
    item.bgCanvasGroup = &object.AddComponent<Engine::CanvasGroup>();
    auto& content = Child(object, "Content");
    item.content = &content.Transform();
    item.colorSkinBg = &Child(content, "ColorBg");
    item.firstColor = &Child(*item.colorSkinBg, "First").AddComponent<Engine::Image>();
    item.secondColor = &Child(*item.colorSkinBg, "Second").AddComponent<Engine::Image>();
    item.textureSkinBg = &Child(content, "TextureBg");
    item.textureImage = &Child(*item.textureSkinBg, "Texture").AddComponent<Engine::RawImage>();
    item.defaultSpecialSkinBg = &Child(content, "CarBg");
    item.carIcon = &Child(*item.defaultSpecialSkinBg, "Icon").AddComponent<Engine::Image>();
    item.selectedBg = &Child(content, "SelectedBg");
    auto& button = Child(content, "Button");
    item.ButtonImage = &button;
    button.AddComponent<Engine::Button>();
    item.normalButtonText = &Child(button, "Normal");
    item.buttonText = &item.normalButtonText->AddComponent<Engine::Text>();
    item.adButtonText = &Child(button, "Video");
    item.normalButtonColor = Engine::Color::White();
    item.notEnoughMoneyColor = Engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    item.showCarPicture = [this](Engine::Image&, const Game::Car::CarObject* shown, const Game::Car::CarSkin& skin) {
      pictures.push_back({shown, skin.type});
    };
    // Switched off until the pool hands it out, as the scene builds it.
    object.SetActive(false);
    return item;
  }

  // The garage screen, set up but hidden: its car list, its skins page (before its first frame
  // unless stepped) and a red dot.
  void MakeWindow() {
    auto& object = Engine::SceneObject::Create("SelectCarWindow");
    object.AddComponent<Engine::RectTransform>();
    window = &object.AddComponent<Game::Screens::SelectCarWindow>();
    auto& items = Child(object, "Items");
    window->itemsParent = &items.AddComponent<Engine::RectTransform>();
    window->itemsParent->SetSizeDelta({320.0f, 50.0f});
    window->startPos = {5.0f, -20.0f};
    MakeCarItem(items);
    window->garadgeLevel = &Child(object, "GarageLevel").AddComponent<Engine::Text>();
    window->upgradeText = &Child(object, "UpgradeText").AddComponent<Engine::Text>();
    auto& skins = Child(object, "Skins");
    skinsList = &skins.AddComponent<Game::Screens::SelectCarSkinsList>();
    auto& skinsContent = Child(skins, "Content");
    skinsList->content = &skinsContent.Transform();
    MakeSkinItem(skinsContent);
    window->Initialize();
    window->OnCarChanged += [this](Game::Car::CarObject& car) { carChangedWith.push_back(&car); };
  }

  void ShowWindow() {
    window->Show();
    Step(10);
  }

  // The listed cars in order, each as name and look: '*' selected, '+' owned, '-' locked, with 't'
  // when its try button shows.
  std::vector<std::string> Listed() const {
    std::vector<std::string> listed;
    for (const auto& ref : window->pool().ReleasedItems()) {
      const auto& item = *ref;
      std::string look = item.IsSelected() ? "*" : item.IsUnlocked() ? "+" : "-";
      if (item.tryButton->GameObject().ActiveSelf()) look += "t";
      listed.push_back(item.currentCar()->uniqueName + look);
    }
    return listed;
  }
  Game::Screens::SelectCarWindowItem& Entry(const std::string& car) const {
    for (const auto& ref : window->pool().ReleasedItems()) {
      if (ref->currentCar()->uniqueName == car) return *ref;
    }
    throw std::runtime_error("no entry for " + car);
  }

  void SetCash(std::int32_t cash) { player->AddCash(cash - player->Cash()); }

  struct Picture {
    const Game::Car::CarObject* model;
    Game::Car::CarSkin::Type type;
  };

  Game::Car::CarFacade* facade = nullptr;
  Game::Car::CarObject* model = nullptr;
  Game::Screens::SelectCarWindow* window = nullptr;
  Game::Screens::SelectCarSkinsList* skinsList = nullptr;
  Utils::UI::BaseWindow* shopWindow = nullptr;
  std::vector<Game::Car::CarObject*> carChangedWith;
  std::vector<Picture> pictures;
};

}  // namespace GameTesting
