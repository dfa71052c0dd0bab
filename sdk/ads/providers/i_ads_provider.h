#pragma once

#include <string>

#include "engine/core/event.h"

namespace Tallwick::Zestplay {

// The SDK's seam to the ad network. Its events are raised on the main thread.
class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;

  virtual ::Engine::Event<>& AdFailEvent() = 0;                                // an interstitial failed to show
  virtual ::Engine::Event<>& EndOfAdEvent() = 0;                               // an interstitial closed
  virtual ::Engine::Event<>& InterstitialCachedSuccessfulEvent() = 0;          // an interstitial loaded
  virtual ::Engine::Event<>& InterstitialCachedFailEvent() = 0;                // an interstitial failed to load
  virtual ::Engine::Event<const std::string&>& InterstitialDisplayEvent() = 0;  // opened, at the placement
  virtual ::Engine::Event<>& InterstitialClickedEvent() = 0;
  virtual ::Engine::Event<>& GetInterstitialRequestEvent() = 0;                // a load was requested
  virtual ::Engine::Event<>& VideoCachedSuccessfulEvent() = 0;                 // a rewarded video became available
  virtual ::Engine::Event<>& VideoCachedFailEvent() = 0;                       // none is available any more
  virtual ::Engine::Event<const std::string&>& VideoDisplayEvent() = 0;        // opened, at the placement
  virtual ::Engine::Event<>& VideoSuccessEvent() = 0;                          // closed with its reward earned
  virtual ::Engine::Event<const std::string&>& VideoFailEvent() = 0;           // failed to show, at the placement
  virtual ::Engine::Event<>& VideoCanceledEvent() = 0;                         // closed without its reward
  virtual ::Engine::Event<>& VideoClickEvent() = 0;
  virtual ::Engine::Event<>& GetVideoRequestEvent() = 0;                       // a show started
  virtual ::Engine::Event<>& BannerShowEvent() = 0;                            // loaded or put on screen
  virtual ::Engine::Event<>& BannerHideEvent() = 0;
  virtual ::Engine::Event<>& BannerIsNotShownEvent() = 0;                      // failed to load
  virtual ::Engine::Event<const std::string&>& ClickOnBannerEvent() = 0;       // with the network's name

  virtual void Initialize(bool autoInterstitialCaching) = 0;
  // Stored for Initialize, so it comes first.
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void StartCachingInterstitial() = 0;
  virtual bool IsInterstitialReady(const std::string& placement) = 0;
  virtual void ShowAdWithLocation(const std::string& placement) = 0;
  virtual bool IsVideoAvailable(const std::string& placement) = 0;
  virtual bool IsVideoShowed() = 0;
  virtual void ShowVideo(const std::string& placement) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

}  // namespace Tallwick::Zestplay
