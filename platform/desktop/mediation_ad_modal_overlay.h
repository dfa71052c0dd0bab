#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "platform/desktop/mediation_ad_overlay.h"

namespace Platform {

// The desktop test ads drawn in the game with the engine's UI objects. A full-screen ad is a canvas
// above the game (below the privacy popup) whose dark backdrop takes every pointer: the ad's panel
// is its click, the red button in its corner closes it. A rewarded video's panel counts down on the
// unscaled clock; closed before the count ends, it gives no reward. The banner is a strip across
// the bottom of the screen on a canvas of its own, which only it takes pointers on. The objects
// live in the current world and survive scene loads.
class MediationAdModalOverlay final : public MediationAdOverlay {
 public:
  static constexpr const char* kFullscreenRootName = "Mediation Ad";
  static constexpr const char* kBannerRootName = "Mediation Banner";
  static constexpr const char* kBackdropName = "Backdrop";
  static constexpr const char* kPanelName = "Ad";
  static constexpr const char* kCloseButtonName = "Close Button";
  static constexpr const char* kCountdownName = "Countdown";
  static constexpr const char* kBannerName = "Banner";
  static constexpr int kFullscreenSortingOrder = 29000;
  static constexpr int kBannerSortingOrder = 28000;
  // The banner's height in the canvas's reference units (1280 by 720).
  static constexpr float kBannerHeight = 60.0f;

  static constexpr Engine::Color kInterstitialColor{0.16f, 0.36f, 0.78f, 1.0f};
  static constexpr Engine::Color kRewardedColor{0.45f, 0.2f, 0.65f, 1.0f};
  static constexpr Engine::Color kCloseColor{0.82f, 0.14f, 0.14f, 1.0f};
  static constexpr Engine::Color kBannerColor{0.98f, 0.78f, 0.1f, 1.0f};

  MediationAdModalOverlay() = default;
  ~MediationAdModalOverlay() override;

  void ShowInterstitial(FullscreenCallbacks callbacks) override;
  void ShowRewarded(float seconds, FullscreenCallbacks callbacks) override;
  void CloseFullscreen() override;
  void ShowBanner(std::function<void()> click) override;
  void HideBanner() override;

  Engine::SceneObject* FullscreenRoot() const { return fullscreen_.Get(); }
  Engine::SceneObject* BannerRoot() const { return banner_.Get(); }

 private:
  void ShowFullscreen(bool rewarded, float seconds, FullscreenCallbacks callbacks);

  Engine::Ref<Engine::SceneObject> fullscreen_;
  Engine::Ref<Engine::SceneObject> banner_;
};

}  // namespace Platform
