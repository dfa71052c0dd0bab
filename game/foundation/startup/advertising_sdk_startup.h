#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace Game {

// What the game's start-up needs of the advertising SDK. The SDK registers its implementation
// when it is part of the build; without one the game starts without advertisements.
class IAdvertisingSdkStartup {
 public:
  virtual ~IAdvertisingSdkStartup() = default;

  // Creates the SDK's persistent object; a second call is harmless.
  virtual void StartSdk() = 0;
  // Reads every rewarded video's placement from the remote configuration.
  virtual void CacheAllAds() = 0;
  // Shows the advertising-identifier pre-permission window when it may, and runs `action` when it
  // finishes; otherwise runs `action` at once.
  virtual void TryShowingIdfa(std::function<void()> action) = 0;
};

class AdvertisingSdkStartup {
 public:
  static constexpr std::string_view kNotInstalledMessage =
      "Advertising SDK is not installed; the game starts without advertisements.";

  // Null unregisters.
  static void Register(std::shared_ptr<IAdvertisingSdkStartup> sdk);
  static std::shared_ptr<IAdvertisingSdkStartup> Registered();

  // The start-up calls, each falling back to what the game does without an SDK.
  static void StartSdk();
  static void CacheAllAds();
  static void TryShowingIdfa(std::function<void()> action);

  // Forgets the registration and the one "not installed" line, as a new process; the end of a run
  // does it too (RunState).
  static void Reset();
};

}  // namespace Game
