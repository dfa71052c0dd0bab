#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
}  // namespace Engine

namespace Game::Car {
class CarLoadSetting;
class CarObject;
}  // namespace Game::Car

namespace Game::Gameplay::Level::Maps {
struct MapConfig;
}

namespace Game::Level {

class IDuelLevel;

// The developer panel of the gameplay scene: loads a map at once, remembers a chosen map and car,
// wipes every saved value, unlocks every car or skin and adds cash. It stays only when the remote
// configuration has "GAME_DEBUG" set to "TRUE" (or the scene forces it).
class DebugWindow : public ::Utils::UI::Window {
 public:
  static constexpr std::string_view DataKey = "debug_data";
  static constexpr std::string_view kRemoteSwitchKey = "GAME_DEBUG";
  static constexpr std::string_view kRemoteSwitchOn = "TRUE";

  struct DebugData {
    bool isMapShouldBeSelectedByDefault = false;
    bool isOpponentShouldBeSelectedByDefault = false;
    std::string selectedMap;
    std::string selectedCar;

    // The four keys in this order.
    std::string ToJson() const;
    // None for a text that is not such an object.
    static std::optional<DebugData> Parse(std::string_view text);
  };

  std::string selectedCar;
  std::string selectedMap;
  ::Engine::Ref<::Engine::SceneObject> debugObject;
  ::Engine::Ref<::Engine::SceneObject> mapButtonsParent;
  ::Engine::Ref<::Engine::SceneObject> carButtonsParent;
  bool ignoreRemoteConfig = false;
  std::vector<::Engine::Ref<::Engine::Button>> mapButtons;
  std::vector<::Engine::Ref<::Engine::Button>> carButtons;
  ::Engine::Ref<::Engine::Image> selectedMapButtonImage;
  ::Engine::Ref<::Engine::Image> selectedCarButtonImage;

  IDuelLevel* level() const;
  // Whether the panel is wanted now.
  bool IsPanelWanted() const;

  std::optional<DebugData> Load();
  void Save();
  void OnMapButtonClicked(const std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig>& map, ::Engine::Button* button);
  void OnCarClicked(const ::Game::Car::CarObject& car, ::Engine::Button* button);
  // A catalogue car stands for the model it loads, which is named after the last part of its path.
  void OnCarClicked(const ::Game::Car::CarLoadSetting& car, ::Engine::Button* button);
  void ChangeMapButtonHighlight(::Engine::Image* image);
  void ChangeCarButtonHighlight(::Engine::Image* image);
  void ClearData();
  void UnlockAllCars();
  void UnlockAllSkin();
  void AddCash(std::int32_t amount);

  // Every in-memory copy of a saved value, made to read the store afresh, so that nothing wiped is
  // written back by a cache that still holds it.
  static void ForgetCachedSaves();

 protected:
  void Init() override;

 private:
  void ChooseCar(std::string name, ::Engine::Button* button);
  static void ChangeHighlight(::Engine::Ref<::Engine::Image>& selected, ::Engine::Image* image);
};

}  // namespace Game::Level
