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

// What the interstitial and rewarded mechanisms share: one ads provider (the first one given), a
// promotional ad of the kind held ready, the interval from remote configuration that makes every
// N-th ad promotional, and the count of network ads shown since the last promotional one. The
// promotional ad is let go when the framework shuts down.
class PromoRotationMechanism : public ::Engine::Behaviour {
 public:
  void Initialize();
  // The first provider stays; later ones are ignored.
  void SetAdsProvider(IAdsProvider* provider);
  IAdsProvider* AdsProvider() const { return adsProvider_.Get(); }
  void DeinitializeCrossPromo() { cpAd_.Drop(); }

  std::int32_t NormalAdsCounter() const { return normalAdsCounter_; }
  bool FirstNonCPFired() const { return firstNonCPFired_; }

 protected:
  PromoRotationMechanism(std::string_view intervalKey, std::string_view possibleFirstKey)
      : intervalKey_(intervalKey), possibleFirstKey_(possibleFirstKey) {}
  // A copy holds no ad and no provider of its own.
  PromoRotationMechanism(const PromoRotationMechanism& other)
      : Behaviour(other), intervalKey_(other.intervalKey_), possibleFirstKey_(other.possibleFirstKey_) {}

  void OnDestroy() override;

  // The provider's events of this kind, connected into providerConnections_.
  virtual void ConnectProvider(IAdsProvider& provider) = 0;
  // Holds a promotional ad of the kind when one is available.
  virtual void LoadCp() = 0;
  // The held promotional ad goes on screen and the count starts again.
  void ShowCp();

  std::int32_t cpInterval_ = 0;
  HeldPromoAd cpAd_;
  std::string lastPlacement_;
  bool firstNonCPFired_ = false;
  std::int32_t normalAdsCounter_ = 0;
  ::Engine::Ref<IAdsProvider> adsProvider_;
  std::vector<::Engine::Connection> providerConnections_;

 private:
  void GetConfiguration(const ::Velmora::Firebase::RemoteConfigTable&);

  std::string_view intervalKey_;
  std::string_view possibleFirstKey_;
  ::Engine::Connection configConnection_;
  bool subscribedToCore_ = false;
};

}  // namespace Tallwick::Zestplay
