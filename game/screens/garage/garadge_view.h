#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/foundation/singletons/scene_singleton.h"
#include "game/screens/seams/garage_room.h"

class SoundSourceItem;

namespace Engine {
class Camera;
class Light;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Game::Car {
class CarObject;
struct CarSkin;
}  // namespace Game::Car

namespace Utils::UI {
class Window;
}

namespace Game::Screens {

// The 3D room behind the garage screen: the saved garage level and its upgrade, a copy of the
// player's car turning on a platform, the room's decorations that come and go with the level, and
// the switch of camera, light, ambient colour, ambience and mix between the road and the garage.
class GaradgeView : public ::Utils::SceneSingleton<GaradgeView>, public IGarageRoom {
 public:
  using GaradgeLevelChanged = ::Engine::Event<std::int32_t>;

  static constexpr std::string_view kGaradgeLevelKey = "GaradgeLevel";
  static constexpr float kFadeDuration = 1.0f;

  GaradgeView() = default;
  GaradgeView(const GaradgeView& other);

  GaradgeLevelChanged OnGaradgeLevelChanged;

  ::Engine::Ref<::Engine::Camera> garadgeCamera;
  ::Engine::Ref<::Engine::Light> garadgeLight;
  ::Engine::Ref<::Engine::Transform> platform;
  ::Engine::Ref<::Engine::Transform> platformCar;
  // Degrees per second.
  float platformSpeed = 20.0f;
  ::Engine::Color Ambient{0.55f, 0.52f, 0.5f, 1.0f};
  std::int32_t MaxLevel = 5;
  float volume = 0.6f;
  ::Engine::Ref<SoundSourceItem> ambient;
  // The windows whose start of showing turns the room on (the garage screen) and off (the main
  // menu). When the builder leaves them empty, the car selection and the main menu are looked up.
  ::Engine::Ref<::Utils::UI::Window> carWindow;
  ::Engine::Ref<::Utils::UI::Window> mainWindow;

  std::int32_t GaradgeLevel() const override;
  void SetGaradgeLevel(std::int32_t value);
  bool CanUpgrade() const override { return GaradgeLevel() < MaxLevel; }
  // One level for one gem; without gems the shop opens.
  bool Upgrade() override;
  GaradgeLevelChanged& GaradgeLevelChangedEvent() override { return OnGaradgeLevelChanged; }

  void CarWindowShown(::Utils::UI::Window& startingWindow);
  void CarWindowHidden(::Utils::UI::Window& startingWindow);
  void CarChanged();
  void SkinChanged(const std::shared_ptr<::Game::Car::CarSkin>& skin);

  bool IsVisible() const { return isVisible_; }
  ::Engine::SceneObject* Car() const;
  ::Game::Car::CarObject* CarObject() const { return carObject_.Get(); }

 protected:
  void OnCreated() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SubscribeToWindows();
  void InitElements();
  void SwitchCameras(bool garage);
  void DestroyCar();

  ::Engine::Color prevColor_;
  bool isVisible_ = false;
  ::Engine::Ref<::Engine::SceneObject> car_;
  ::Engine::Ref<::Game::Car::CarObject> carObject_;
  // Read from the saved data on first use.
  mutable std::optional<std::int32_t> garadgeLevel_;
  ::Engine::Connection carWindowShowing_;
  ::Engine::Connection mainWindowShowing_;
  ::Engine::Connection levelCarChanged_;
  ::Engine::Connection levelSkinChanged_;
};

}  // namespace Game::Screens
