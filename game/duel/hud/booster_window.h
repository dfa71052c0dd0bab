#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "game/foundation/singletons/scene_instance.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class Image;
class ParticleSystem;
class Slider;
class Transform;
}  // namespace Engine

namespace Game::Car {
class CarFacade;
}

namespace Game::UI {

// The player's boost bar: its fill follows the tank, it shakes while the tank is over-full after an
// instant refill, and its header lights up while the player boosts. It tells the gameplay camera
// when boosting starts and stops. The PLAY button shows it, the result screens hide it.
class BoosterWindow : public ::Utils::UI::Window {
 public:
  static constexpr float kQuakeCycleSeconds = 1.0f;
  // A winner's bar closes once its tank is this low.
  static constexpr float kWinnerEmptyBoost = 1.0f;

  ::Engine::Ref<::Engine::Slider> slider;
  ::Engine::Ref<::Engine::Image> fillImage;
  ::Engine::Ref<::Engine::Image> headerImg;
  ::Engine::Color boosterFullColor = ::Engine::Color::White();
  ::Engine::Color boosterEmptyColor = ::Engine::Color::Black();
  ::Engine::Color aboveLimit = ::Engine::Color::Red();
  ::Engine::Color onColor = ::Engine::Color::White();
  ::Engine::Color offColor{0.5f, 0.5f, 0.5f, 1.0f};
  float onOffColorDuration = 0.25f;
  glm::vec3 offScale{1.0f, 1.0f, 1.0f};
  glm::vec3 onScale{0.95f, 0.95f, 0.95f};
  ::Engine::Ref<::Engine::ParticleSystem> aboveLimitParticles;
  // The part that shakes.
  ::Engine::Ref<::Engine::Transform> boosterContent;
  float quakeStrength = 10.0f;
  float quakeRandomness = 90.0f;
  int quakeVibrato = 10;

  // Set at creation, else found in the scene.
  static BoosterWindow* Instance();

  // The slider's value.
  float Fill() const;
  void PlayQuake(bool on);

 protected:
  void OnCreated() override;
  void Update() override;
  // Hiding turns the quake off.
  void OnHidden() override;

 private:
  // Steps 4 and 5 of a frame: the header follows the player's boost, the camera is told.
  void UpdateHeader(const Car::CarFacade& car);
  void TellCamera(bool boostOn);

  ::Engine::Tween quake_;
  bool isPlayingQuake_ = false;
  std::optional<glm::vec3> contentRestPosition_;
  // 0 .. onOffColorDuration.
  float boosterOnTime_ = 0.0f;
  bool boostWasOn_ = false;

  static inline ::Utils::SceneInstance<BoosterWindow> instance_;
};

}  // namespace Game::UI
