/*
 * Offers a rewarded video through a button and passes the outcome on as events. Enabling connects
 * the click and, if no video is available, starts a poll that unlocks the button once there is
 * one. A click asks AdsConfig for the video, whose callbacks raise the matching event.
 */
#include "game/screens/shop/rewarded_video_button.h"

#include "engine/ui/button.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Scripts::GameUI {

// Only these two fields are taken from the source; a copy makes its own click connection in
// OnEnable.
RewardedVideoButton::RewardedVideoButton(const RewardedVideoButton& other)
    : Behaviour(other), button(other.button), videoType(other.videoType) {}

bool RewardedVideoButton::VideoAvailable() const { return AdsConfig::Instance().IsAvailable(videoType); }

void RewardedVideoButton::OnEnable() {
  if (auto* clickable = button.Get()) clicked_ = clickable->onClick.Connect([this] { Clicked(); });
  SetInteractable(true);
  if (!VideoAvailable()) {
    SetInteractable(false);
    StartRoutine(CheckAd());
  }
}

void RewardedVideoButton::OnDisable() {
  StopAllRoutines();
  clicked_.Disconnect();
}

::Engine::Routine RewardedVideoButton::CheckAd() {
  SetInteractable(false);
  // Waits first, since OnEnable has just found no video.
  co_await ::Engine::WaitSeconds{kPollSeconds};
  while (!VideoAvailable()) {
    SetInteractable(false);
    co_await ::Engine::WaitSeconds{kPollSeconds};
  }
  SetInteractable(true);
}

void RewardedVideoButton::Clicked() {
  // Polling ends at the first available video, so availability is checked again at the click.
  if (!VideoAvailable()) return;
  // The video may outlast the button: a destroyed one hears nothing.
  ::Engine::Ref<RewardedVideoButton> self = this;
  AdsConfig::Instance().ShowVideoAd(
      videoType,
      [self] {
        if (auto* alive = self.Get()) alive->OnDisplayed();
      },
      [self] {
        if (auto* alive = self.Get()) alive->OnSuccess();
      },
      [self] {
        if (auto* alive = self.Get()) alive->OnFailed();
      });
}

void RewardedVideoButton::OnFailed() { OnVideoFail.Raise(); }
void RewardedVideoButton::OnSuccess() { OnVideoSuccess.Raise(); }
void RewardedVideoButton::OnDisplayed() { OnVideoDisplayed.Raise(); }

void RewardedVideoButton::SetInteractable(bool interactable) {
  if (auto* clickable = button.Get()) clickable->SetInteractable(interactable);
}

}  // namespace Game::Scripts::GameUI
