#pragma once

#include <deque>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/controller/game_controller.h"

namespace Quality {

// A frame-rate probe: from the prologue state to the next state change it counts the frames of
// the last second and logs whether they fell short of the target. It changes nothing.
class QualityAndroidSetting : public Engine::Behaviour {
 public:
  static constexpr const char* kActivated = "Fps Active";
  static constexpr const char* kTargetPrefix = "FPS set: ";
  static constexpr const char* kDeactivatedPrefix = "Fps deactive ";
  static constexpr const char* kTooLow = "To low FPS!!!";

  bool Active = false;
  int FPSMargin = 10;

  QualityAndroidSetting() = default;
  QualityAndroidSetting(const QualityAndroidSetting& other)
      : Behaviour(other), Active(other.Active), FPSMargin(other.FPSMargin) {}

  int AverageFps() const { return averageFPS_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void StateChanged(GameState state, const GameController::StateArgs& args);

  float lastTime_ = 0.0f;
  float totalTime_ = 0.0f;
  float delta_ = 0.0f;
  int averageFPS_ = 0;
  std::deque<float> deltaTimes_;
  Engine::Connection stateChanged_;
};

}  // namespace Quality
