#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/scene/behaviour.h"

// The gameplay scene's first component: fixes the frame rate, and on its first frame schedules the
// game's one local notification and switches itself off.
class Bootstrap : public Engine::Behaviour {
 public:
  static constexpr std::string_view SessionsCountDataKey = "sessions_count_data";
  static constexpr int kTargetFrameRate = 60;

  // Process starts on this device, this one included; the first read of a process advances and
  // saves it. Not the game controller's session count, which also counts long pauses.
  static std::int32_t SessionCount();

  // Forgets the count read in this process, as a new process begins; the end of a run does it too
  // (RunState).
  static void ResetSessionCounter();

 protected:
  void Awake() override;
  void Update() override;

 private:
  static inline std::optional<std::int32_t> sessionCounter;
};
