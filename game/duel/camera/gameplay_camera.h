#pragma once

#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Engine {
class Camera;
}

namespace Game::Gameplay {
class GameplayVirtualCamera;
}

namespace Game::GameCore::Utils {

// The gameplay camera: its field of view narrows while the player boosts. The level sets its
// background colour and far plane from the map.
class GameplayCamera : public ::Utils::SceneSingleton<GameplayCamera> {
 public:
  GameplayCamera() = default;
  // A copy finds the camera of its own object.
  GameplayCamera(const GameplayCamera& other)
      : SceneSingleton(other),
        boostZoomTargetDelta(other.boostZoomTargetDelta),
        zoomCurve(other.zoomCurve),
        zoomDuration(other.zoomDuration),
        isBoostOn(other.isBoostOn),
        t(other.t) {}

  // Degrees by which the field of view narrows at full boost zoom.
  float boostZoomTargetDelta = 2.0f;
  ::Engine::AnimationCurve zoomCurve = ::Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Seconds from no zoom to full zoom.
  float zoomDuration = 2.0f;
  bool isBoostOn = false;
  // Zoom progress, 0..1.
  float t = 0.0f;

  // The registered gameplay virtual camera; empty until one is enabled.
  static inline ::Engine::Ref<::Game::Gameplay::GameplayVirtualCamera> gameplayVirtualCamera;

  // The boost bar tells it when the player's boost starts and stops.
  void OnBoostOn() { isBoostOn = true; }
  void OnBoostOff() { isBoostOn = false; }

  // The camera component on this object, fetched on first use.
  ::Engine::Camera* Camera();

 protected:
  void Update() override;

 private:
  ::Engine::Ref<::Engine::Camera> camera_;
};

}  // namespace Game::GameCore::Utils
