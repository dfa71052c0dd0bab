/*
 * Sets up what both mechanisms share: it reads the promotional settings, at once if remote
 * configuration is loaded and again on each successful load, connects the first provider, and lets
 * the held ad go at framework shutdown or destruction.
 */
#include "sdk/ads/mechanisms/promo_rotation_mechanism.h"

#include "framework/core/core.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "sdk/ads/mechanisms/mechanism_config.h"
#include "sdk/ads/providers/i_ads_provider.h"

namespace Tallwick::Zestplay {

using ::Velmora::Core;

void PromoRotationMechanism::Initialize() {
  if (auto remote = Core::GetService<::Velmora::Firebase::IFirebaseRemoteConfigService>()) {
    if (remote->IsRemoteConfigLoaded()) GetConfiguration(remote->RemoteConfig());
    configConnection_ = remote->RemoteConfigLoadingSucceeded().Connect(::Engine::Bind(this, &PromoRotationMechanism::GetConfiguration));
  }
  // A repeated Initialize must not add the shutdown handler twice, since OnDestroy removes it
  // once.
  if (!subscribedToCore_) {
    Core::WillDeinitialize() += ::Engine::Bind(this, &PromoRotationMechanism::DeinitializeCrossPromo);
    subscribedToCore_ = true;
  }
}

void PromoRotationMechanism::OnDestroy() {
  if (subscribedToCore_) Core::WillDeinitialize() -= ::Engine::Bind(this, &PromoRotationMechanism::DeinitializeCrossPromo);
  cpAd_.Drop();
}

void PromoRotationMechanism::GetConfiguration(const ::Velmora::Firebase::RemoteConfigTable&) {
  if (PromoInterval::PossibleFirst(possibleFirstKey_)) firstNonCPFired_ = true;
  if (!PromoInterval::Read(intervalKey_, cpInterval_)) return;
  // Preloads an ad once a valid interval of at least 1 arrives and firstNonCPFired_ allows it; an
  // ad already held is kept.
  if (cpInterval_ >= 1 && !cpAd_ && firstNonCPFired_) LoadCp();
}

void PromoRotationMechanism::SetAdsProvider(IAdsProvider* provider) {
  if (adsProvider_ || provider == nullptr) return;
  adsProvider_ = provider;
  ConnectProvider(*provider);
}

void PromoRotationMechanism::ShowCp() {
  normalAdsCounter_ = 0;
  cpAd_.Get()->Show();
}

}  // namespace Tallwick::Zestplay
