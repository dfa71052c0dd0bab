#pragma once

#include <functional>

namespace Platform {

// Where the desktop mediation SDK draws its ads. The user-interface side installs one that puts
// them on the engine's UI objects; without one the ads are headless and a shown ad closes itself
// after the setting "mediation.headlessCloseSeconds". Main thread.
class MediationAdOverlay {
 public:
  struct FullscreenCallbacks {
    std::function<void()> click;
    // `completed`: a rewarded video's countdown had run out when the player closed it.
    std::function<void(bool completed)> close;
  };

  virtual ~MediationAdOverlay() = default;

  virtual void ShowInterstitial(FullscreenCallbacks callbacks) = 0;
  // The countdown runs on the game's unscaled clock.
  virtual void ShowRewarded(float seconds, FullscreenCallbacks callbacks) = 0;
  // Takes the full-screen ad down without calling back.
  virtual void CloseFullscreen() = 0;

  virtual void ShowBanner(std::function<void()> click) = 0;
  virtual void HideBanner() = 0;
};

}  // namespace Platform
