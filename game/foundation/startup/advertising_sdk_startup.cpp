/*
 * Holds the one registered advertising SDK and forwards the start-up calls to it. With none
 * registered, each of those calls goes through a shared report that logs once. The registration
 * and the logged flag live in one state object, which Reset replaces as a whole.
 */
#include "game/foundation/startup/advertising_sdk_startup.h"

#include "engine/core/console.h"
#include "engine/core/run_state.h"

namespace Game {

namespace {

struct SdkState {
  std::shared_ptr<IAdvertisingSdkStartup> sdk;
  bool reportedMissing = false;
};

SdkState& State() {
  static SdkState state;
  // A static's initialiser runs once, so the first use of the state, whichever call makes it,
  // registers the reset with RunState and later uses do not.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (::Engine::RunState::Add("Game.AdvertisingSdkStartup", &AdvertisingSdkStartup::Reset), true);
  return state;
}

// One line per process is enough to explain why no advertisement ever appears.
void ReportMissing() {
  if (State().reportedMissing) return;
  State().reportedMissing = true;
  ::Engine::Console::Info(AdvertisingSdkStartup::kNotInstalledMessage);
}

}  // namespace

void AdvertisingSdkStartup::Register(std::shared_ptr<IAdvertisingSdkStartup> sdk) { State().sdk = std::move(sdk); }

std::shared_ptr<IAdvertisingSdkStartup> AdvertisingSdkStartup::Registered() { return State().sdk; }

void AdvertisingSdkStartup::StartSdk() {
  if (auto sdk = Registered()) {
    sdk->StartSdk();
  } else {
    ReportMissing();
  }
}

void AdvertisingSdkStartup::CacheAllAds() {
  if (auto sdk = Registered()) {
    sdk->CacheAllAds();
  } else {
    ReportMissing();
  }
}

void AdvertisingSdkStartup::TryShowingIdfa(std::function<void()> action) {
  if (auto sdk = Registered()) {
    sdk->TryShowingIdfa(std::move(action));
    return;
  }
  ReportMissing();
  // The caller's next step hangs on this action, so it runs without an SDK too. An empty function
  // is skipped, as calling it would throw.
  if (action) action();
}

void AdvertisingSdkStartup::Reset() { State() = {}; }

}  // namespace Game
