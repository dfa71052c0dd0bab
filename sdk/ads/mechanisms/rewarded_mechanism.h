#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "framework/firebase/remote_config_table.h"
#include "sdk/ads/mechanisms/held_promo_ad.h"

namespace Tallwick::Zestplay {

class IAdsProvider;

// Decides per rewarded request between a network video and a promotional rewarded ad, like the
// interstitial mechanism; its success event is what grants a reward. Events on the main thread.
class RewardedMechanism : public ::Engine::Behaviour {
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

  RewardedMechanism() = default;
  RewardedMechanism(const RewardedMechanism& other);

  void Initialize();
  // The first provider stays; later ones are ignored.
  void SetAdsProvider(IAdsProvider* provider);
  IAdsProvider* AdsProvider() const { return adsProvider_.Get(); }

  bool IsRewardedReady(const std::string& placement, bool withCP);
  void ShowRewarded(const std::string& placement);
  // A network video is on screen; a promotional one does not count.
  bool IsRewardedShowed();
  bool IsCpRewardedReady();
  void DeinitializeCrossPromo();

  std::int32_t NormalAdsCounter() const { return normalAdsCounter_; }
  std::int32_t CpRewardedInterval() const { return cpRewardedInterval_; }
  bool FirstNonCPFired() const { return firstNonCPFired_; }
  bool HoldsCpRewarded() const { return static_cast<bool>(cpRewarded_); }

 protected:
  virtual void OnVideoCachedSuccessfulEvent();
  virtual void OnVideoDisplayEvent(const std::string& placement);
  virtual void OnVideoSuccessEvent();
  virtual void OnVideoFailEvent(const std::string& placement);
  virtual void OnVideoCanceledEvent();
  virtual void OnVideoClickEvent();

  void OnDestroy() override;

 private:
  void GetConfiguration(const ::Velmora::Firebase::RemoteConfigTable&);
  void LoadCpRewarded();
  void DestroyCpRewarded();
  void ShowCp();
  ::Engine::Routine WaitBeforeFail();
  ::Engine::Routine CpHidden(::Velmora::CrossPromo::IAd* ad);
  ::Engine::Routine CpShowFailed(::Velmora::CrossPromo::IAd* ad);

  std::int32_t normalAdsCounter_ = 0;
  std::int32_t cpRewardedInterval_ = 0;
  HeldPromoAd cpRewarded_;
  std::string lastPlacement_;
  bool firstNonCPFired_ = false;
  ::Engine::Ref<IAdsProvider> adsProvider_;
  ::Engine::Connection configConnection_;
  std::vector<::Engine::Connection> providerConnections_;
  bool subscribedToCore_ = false;
};

}  // namespace Tallwick::Zestplay
