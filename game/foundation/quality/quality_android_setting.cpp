/*
 * Measures the frame rate while the game is in its prologue. Entering that state switches the
 * probe on, Update then keeps a sliding window of frame durations, and the next state change logs
 * the result and switches it off.
 */
#include "game/foundation/quality/quality_android_setting.h"

#include <string>

#include "engine/core/console.h"
#include "engine/scene/application.h"
#include "engine/time/time.h"

namespace Quality {

void QualityAndroidSetting::Awake() {
  stateChanged_ = GameController::Instance().OnGameStateChangedEvent.Connect(
      Engine::Bind(this, &QualityAndroidSetting::StateChanged));
}

void QualityAndroidSetting::OnDestroy() { stateChanged_.Disconnect(); }

void QualityAndroidSetting::StateChanged(GameState state, const GameController::StateArgs&) {
  if (state == GameState::PROLOG && !Active) {
    Active = true;
    Engine::Console::Info(kActivated);
    return;
  }
  if (!Active) return;
  const int target = Engine::Application::TargetFrameRate();
  Engine::Console::Info(kTargetPrefix + std::to_string(target));
  Engine::Console::Info(kDeactivatedPrefix + std::to_string(averageFPS_));
  Active = false;
  // With a margin of 10 and a target of 60, 49 frames are logged as too low and 50 are not.
  if (averageFPS_ + FPSMargin < target) Engine::Console::Info(kTooLow);
}

void QualityAndroidSetting::Update() {
  if (!Active) return;
  const float now = Engine::Time::RealtimeSinceStartup();
  delta_ = now - lastTime_;
  // The count goes down and up together with the deque, so it equals the number of frames held.
  while (totalTime_ > 1.0f && !deltaTimes_.empty()) {
    totalTime_ -= deltaTimes_.front();
    deltaTimes_.pop_front();
    --averageFPS_;
  }
  deltaTimes_.push_back(delta_);
  totalTime_ += delta_;
  ++averageFPS_;
  lastTime_ = now;
}

}  // namespace Quality
