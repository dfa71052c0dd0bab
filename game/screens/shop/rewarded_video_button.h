#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref_remap.h"
#include "game/foundation/analytics/video_ad_enum.h"

namespace Engine {
class Button;
}

namespace Game::Scripts::GameUI {

// A button bound to one rewarded-video purpose: clickable only while a video of it can be shown
// (checked once a second until one can), it asks the advertisement rules for the video and tells
// the outcome through three events.
class RewardedVideoButton : public ::Engine::Behaviour {
 public:
  using RewardedVideoButtonEvent = ::Engine::Event<>;
  static constexpr double kPollSeconds = 1.0;

  RewardedVideoButtonEvent OnVideoSuccess;
  RewardedVideoButtonEvent OnVideoDisplayed;
  RewardedVideoButtonEvent OnVideoFail;
  ::Engine::Ref<::Engine::Button> button;
  VideoAdEnum videoType = VideoAdEnum::TryCar;

  RewardedVideoButton() = default;
  // A copy starts without the original's subscribers and routines.
  RewardedVideoButton(const RewardedVideoButton& other);

  void RemapReferences(const ::Engine::RefRemap& remap) override { remap(button); }

  bool VideoAvailable() const;
  void Clicked();
  ::Engine::Routine CheckAd();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnFailed();
  virtual void OnSuccess();
  virtual void OnDisplayed();

 private:
  void SetInteractable(bool interactable);

  ::Engine::Connection clicked_;
};

}  // namespace Game::Scripts::GameUI
