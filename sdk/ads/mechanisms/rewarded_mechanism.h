#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "sdk/ads/mechanisms/promo_rotation_mechanism.h"

namespace Tallwick::Zestplay {

// Decides per rewarded request between a network video and a promotional rewarded ad, like the
// interstitial mechanism; its success event is what grants a reward. Events on the main thread.
class RewardedMechanism : public PromoRotationMechanism {
 public:
  static constexpr const char* kObjectName = "RewardedMechanism";
  static constexpr std::string_view kIntervalKey = "VoskRewardedInterval";
  static constexpr std::string_view kPossibleFirstKey = "CpRewardedPossibleFirst";

  ::Engine::Event<> VideoCachedSuccessfulEvent;
  ::Engine::Event<const std::string&> VideoDisplayEvent;
  ::Engine::Event<> VideoSuccessEvent;
  ::Engine::Event<const std::string&> VideoFailEvent;
  ::Engine::Event<> VideoCanceledEvent;
  ::Engine::Event<> VideoClickEvent;

  RewardedMechanism() : PromoRotationMechanism(kIntervalKey, kPossibleFirstKey) {}
  RewardedMechanism(const RewardedMechanism& other) = default;

  bool IsRewardedReady(const std::string& placement, bool withCP);
  void ShowRewarded(const std::string& placement);
  // A network video is on screen; a promotional one does not count.
  bool IsRewardedShowed();
  bool IsCpRewardedReady();

  std::int32_t CpRewardedInterval() const { return cpInterval_; }
  bool HoldsCpRewarded() const { return static_cast<bool>(cpAd_); }

 protected:
  virtual void OnVideoCachedSuccessfulEvent();
  virtual void OnVideoDisplayEvent(const std::string& placement);
  virtual void OnVideoSuccessEvent();
  virtual void OnVideoFailEvent(const std::string& placement);
  virtual void OnVideoCanceledEvent();
  virtual void OnVideoClickEvent();

  void ConnectProvider(IAdsProvider& provider) override;
  void LoadCp() override;

 private:
  ::Engine::Routine WaitBeforeFail();
  ::Engine::Routine CpHidden(::Velmora::CrossPromo::IAd* ad);
  ::Engine::Routine CpShowFailed(::Velmora::CrossPromo::IAd* ad);
};

}  // namespace Tallwick::Zestplay
