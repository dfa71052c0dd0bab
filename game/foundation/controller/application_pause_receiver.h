#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

// Turns the engine's focus and pause notifications into the game controller's one paused flag, and
// its own destruction at the end of the run into GameController::GameDestroyed.
class ApplicationPauseReceiver : public Engine::Behaviour {
 public:
  static constexpr std::string_view kObjectName = "ApplicationPauseReceiver";

  // Makes the persistent receiver once per run.
  static void Init();

 protected:
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
};
