#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "framework/firebase/remote_config_table.h"
#include "sdk/ads/mechanisms/held_promo_ad.h"

namespace Tallwick::Zestplay {

class IAdsProvider;

// Decides per interstitial request between a network ad and a promotional one: every N-th ad is
// promotional when one is available, and a promotional ad stands in when the network has none.
// Every outcome comes out as one of its events, on the main thread.
class InterstitialMechanism : public ::Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "InterstitialMechanism";
  static constexpr std::string_view kIntervalKey = "VoskInterstitialInterval";
  static constexpr std::string_view kPossibleFirstKey = "CpInterstitialPossibleFirst";

  ::Engine::Event<> InterstitialCloseEvent;
  ::Engine::Event<const std::string&> InterstitialDisplayEvent;
  ::Engine::Event<> InterstitialClickEvent;
  ::Engine::Event<> InterstitialFailEvent;

  InterstitialMechanism() = default;
  InterstitialMechanism(const InterstitialMechanism& other);

  void Initialize();
  // The first provider stays; later ones are ignored.
  void SetAdsProvider(IAdsProvider* provider);
  IAdsProvider* AdsProvider() const { return adsProvider_.Get(); }

  bool IsInterstitialReady(const std::string& placement);
  void ShowInterstitial(const std::string& placement);
  void StartCachingInterstitial();
  bool IsCpInterstitalReady();
  void DeinitializeCrossPromo();

  std::int32_t NormalAdsCounter() const { return normalAdsCounter_; }
  std::int32_t CpInterstitialInterval() const { return cpInterstitialInterval_; }
  bool FirstNonCPFired() const { return firstNonCPFired_; }
  bool HoldsCpInterstitial() const { return static_cast<bool>(cpInterstitial_); }

 protected:
  void OnDestroy() override;

 private:
  void GetConfiguration(const ::Velmora::Firebase::RemoteConfigTable&);
  void LoadCpInterstitial();
  void DestroyCpInterstitial();
  void ShowCp();
  void OnInterstitialClose();
  void OnInterstitialDisplay(const std::string& placement);
  void OnInterstitialClick();
  void OnInterstitialFail();
  ::Engine::Routine WaitBeforeFail();
  ::Engine::Routine CpHidden(::Velmora::CrossPromo::IAd* ad);
  ::Engine::Routine CpShowFailed(::Velmora::CrossPromo::IAd* ad);

  std::int32_t normalAdsCounter_ = 0;
  std::int32_t cpInterstitialInterval_ = 0;
  HeldPromoAd cpInterstitial_;
  std::string lastPlacement_;
  bool showBannerAgain_ = false;
  bool firstNonCPFired_ = false;
  ::Engine::Ref<IAdsProvider> adsProvider_;
  ::Engine::Connection configConnection_;
  std::vector<::Engine::Connection> providerConnections_;
  bool subscribedToCore_ = false;
};

}  // namespace Tallwick::Zestplay
