#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "sdk/ads/mechanisms/promo_rotation_mechanism.h"

namespace Tallwick::Zestplay {

// Decides per interstitial request between a network ad and a promotional one: every N-th ad is
// promotional when one is available, and a promotional ad stands in when the network has none.
// Every outcome comes out as one of its events, on the main thread.
class InterstitialMechanism : public PromoRotationMechanism {
 public:
  static constexpr const char* kObjectName = "InterstitialMechanism";
  static constexpr std::string_view kIntervalKey = "VoskInterstitialInterval";
  static constexpr std::string_view kPossibleFirstKey = "CpInterstitialPossibleFirst";

  ::Engine::Event<> InterstitialCloseEvent;
  ::Engine::Event<const std::string&> InterstitialDisplayEvent;
  ::Engine::Event<> InterstitialClickEvent;
  ::Engine::Event<> InterstitialFailEvent;

  InterstitialMechanism() : PromoRotationMechanism(kIntervalKey, kPossibleFirstKey) {}
  InterstitialMechanism(const InterstitialMechanism& other) = default;

  bool IsInterstitialReady(const std::string& placement);
  void ShowInterstitial(const std::string& placement);
  void StartCachingInterstitial();
  bool IsCpInterstitalReady();

  std::int32_t CpInterstitialInterval() const { return cpInterval_; }
  bool HoldsCpInterstitial() const { return static_cast<bool>(cpAd_); }

 protected:
  void ConnectProvider(IAdsProvider& provider) override;
  void LoadCp() override;

 private:
  void OnInterstitialClose();
  void OnInterstitialDisplay(const std::string& placement);
  void OnInterstitialClick();
  void OnInterstitialFail();
  ::Engine::Routine WaitBeforeFail();
  ::Engine::Routine CpHidden(::Velmora::CrossPromo::IAd* ad);
  ::Engine::Routine CpShowFailed(::Velmora::CrossPromo::IAd* ad);

  bool showBannerAgain_ = false;
};

}  // namespace Tallwick::Zestplay
