/*
 * Drives the mediation SDK for interstitials, rewarded videos and banners, and turns its callbacks
 * into the provider's events. Initialize sends the segment, subscribes, applies consent and only
 * then starts the SDK; loads and shows need the completion callback that sets
 * mediationInitialized_. Flags then track whether a load is under way, whether an ad is on show
 * and whether a banner is wanted. Several outcomes are raised at the end of the frame or after a
 * delay, outside the call that caused them. Impressions take another path, from the SDK's thread
 * to the main thread and on to the trackers.
 */
#include "sdk/ads/providers/mediation_ads_provider.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/main_thread.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/firebase/i_firebase_service.h"
#include "framework/privacy/i_consent_service.h"
#include "platform/ads/attribution_sdk.h"
#include "platform/ads/vendor_sdks.h"
#include "sdk/ads/attribution/attribution_provider.h"
#include "sdk/ads/impressions/ad_impression_tracker.h"
#include "sdk/ads/providers/mediation_ad_quality.h"
#include "sdk/ads/qksdk.h"

namespace Tallwick::Zestplay {
namespace {

using ::Velmora::Core;
using ::Velmora::Privacy::ConsentStatus;
using ::Velmora::Privacy::ConsentType;
using ::Velmora::Privacy::IConsentService;

::Platform::Ads::IMediationSdk& Mediation() { return ::Platform::Ads::VendorSdks::Mediation(); }

std::string Lower(std::string text) {
  // tolower is undefined for negative values, so a char above 127 must go through unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

ConsentStatus StatusOf(ConsentType type) {
  auto consent = Core::GetService<IConsentService>();
  // Callers compare with Granted, so a missing consent service counts as no consent.
  return consent ? consent->GetConsentStatus(type) : ConsentStatus::Unknown;
}

}  // namespace

std::string MediationAdsProvider::AdMediationName() { return Mediation().Name(); }
// With a mediation name of "Abc", slot 1 is read from abc_custom_segment_name_1.
std::string MediationAdsProvider::CustomSegmentNamePrefix() { return Lower(AdMediationName()) + "_custom_segment_name_"; }
std::string MediationAdsProvider::CustomSegmentValuePrefix() { return Lower(AdMediationName()) + "_custom_segment_value_"; }

// A copy starts as a provider that has not been initialised.
MediationAdsProvider::MediationAdsProvider(const MediationAdsProvider& other) : Behaviour(other) {}

// Both load timeouts, for interstitials and banners, are measured on this one clock.
float MediationAdsProvider::Now() const { return ::Engine::Time::UnscaledTime(); }

::Engine::Routine MediationAdsProvider::AtEndOfFrame(std::function<void()> work) {
  // The parameter is taken by value, so the coroutine frame keeps the work alive across the wait.
  co_await ::Engine::EndOfFrame{};
  work();
}

::Engine::Routine MediationAdsProvider::AfterRealSeconds(double seconds, std::function<void()> work) {
  co_await ::Engine::WaitRealSeconds{seconds};
  work();
}

void MediationAdsProvider::Initialize(bool autoInterstitialCaching) {
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: Initialize :: the ad network starts");
  interstitialCaching_ = autoInterstitialCaching;
  const std::string appKey = QKSDK::GetLocalParameter("Mediation_id");
  MediationAdQuality::Start(appKey);

  auto& trackerObject = ::Engine::SceneObject::Create(AdImpressionTracker::kObjectName);
  trackerObject.Transform().SetParent(&Transform(), false);
  impressionTracker_ = &trackerObject.AddComponent<AdImpressionTracker>();
  impressionTracker_->Initialize();

  SendSegment();
  Mediation().SetClientSideCallbacks(true);
  // Connected before Init, so that the completion callback cannot arrive unheard.
  SubscribeToMediation();
  isBannerVisible_ = bannerShowed_ = isBannerCaching_ = false;
  // Passes on the consent held so far before Init starts the network.
  ChangeConsent(consent_);
  ApplyUserId();
  if (auto consent = Core::GetService<IConsentService>()) {
    // The identifier goes to the network only once analytics is granted, also later in the run.
    consentConnection_ = consent->ConsentStatusChanged().Connect([this](ConsentType type, ConsentStatus) {
      if (type == ConsentType::Analytics) ApplyUserId();
    });
  }
  Mediation().ShouldTrackNetworkState(true);
  Mediation().Init(appKey);
}

void MediationAdsProvider::ApplyUserId() {
  // The device identifier is sent at most once and only with analytics consent; without it nothing
  // is marked, so a later grant can still send it.
  if (userIdSet_ || StatusOf(ConsentType::Analytics) != ConsentStatus::Granted) return;
  userIdSet_ = true;
  Mediation().SetUserId(::Platform::Ads::VendorSdks::Attribution().GetDeviceId());
}

void MediationAdsProvider::SubscribeToMediation() {
  auto& events = Mediation().Events();
  auto& c = mediationConnections_;
  c.push_back(events.InitializationCompleted.Connect(::Engine::Bind(this, &MediationAdsProvider::OnInitializationCompleted)));
  c.push_back(events.InterstitialReady.Connect(::Engine::Bind(this, &MediationAdsProvider::OnInterstitialReady)));
  c.push_back(events.InterstitialLoadFailed.Connect(::Engine::Bind(this, &MediationAdsProvider::OnInterstitialLoadFailed)));
  c.push_back(events.InterstitialOpened.Connect(::Engine::Bind(this, &MediationAdsProvider::OnInterstitialOpened)));
  c.push_back(events.InterstitialShowSucceeded.Connect([] { ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: interstitial shown"); }));
  c.push_back(events.InterstitialClicked.Connect(::Engine::Bind(this, &MediationAdsProvider::OnInterstitialClicked)));
  c.push_back(events.InterstitialClosed.Connect(::Engine::Bind(this, &MediationAdsProvider::OnInterstitialClosed)));
  c.push_back(events.InterstitialShowFailed.Connect(::Engine::Bind(this, &MediationAdsProvider::OnInterstitialShowFailed)));
  c.push_back(events.RewardedAvailabilityChanged.Connect(::Engine::Bind(this, &MediationAdsProvider::OnRewardedAvailabilityChanged)));
  c.push_back(events.RewardedOpened.Connect([this] { OnVideoDisplayEvent(); }));
  c.push_back(events.RewardedRewarded.Connect(::Engine::Bind(this, &MediationAdsProvider::OnRewardedRewarded)));
  c.push_back(events.RewardedClosed.Connect(::Engine::Bind(this, &MediationAdsProvider::OnRewardedClosed)));
  c.push_back(events.RewardedShowFailed.Connect(::Engine::Bind(this, &MediationAdsProvider::OnRewardedShowFailed)));
  c.push_back(events.RewardedStarted.Connect([] { ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: rewarded video started"); }));
  c.push_back(events.RewardedEnded.Connect([] { ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: rewarded video ended"); }));
  c.push_back(events.BannerLoaded.Connect(::Engine::Bind(this, &MediationAdsProvider::OnBannerLoaded)));
  c.push_back(events.BannerLoadFailed.Connect(::Engine::Bind(this, &MediationAdsProvider::OnBannerLoadFailed)));
  c.push_back(events.BannerClicked.Connect(::Engine::Bind(this, &MediationAdsProvider::OnBannerClicked)));

  // The token stands for the provider's life: posted impressions hold only a weak reference to it
  // and do nothing once OnDestroy has reset it.
  alive_ = std::make_shared<MediationAdsProvider*>(this);
  impressionHandler_ = [weak = std::weak_ptr<MediationAdsProvider*>(alive_)](const ::Platform::Ads::MediationImpression& impression) {
    // The mediation SDK's own thread: the work goes to the main thread, where the provider lives.
    ::Engine::PostToMainThread([weak, impression] {
      if (auto provider = weak.lock()) (*provider)->HandleImpression(impression);
    });
  };
  // The same stored handler is needed again to remove it in OnDestroy.
  events.ImpressionDataReady.Add(impressionHandler_);
}

void MediationAdsProvider::OnDestroy() {
  // alive_ is set only by SubscribeToMediation, so a provider that was never initialised has
  // nothing to remove.
  if (alive_) {
    Mediation().Events().ImpressionDataReady.Remove(impressionHandler_);
    alive_.reset();
  }
  mediationConnections_.clear();
  consentConnection_.Disconnect();
}

void MediationAdsProvider::OnApplicationPause(bool paused) {
  if (alive_) Mediation().OnApplicationPause(paused);
}

void MediationAdsProvider::SendSegment() {
  ::Platform::Ads::MediationSegment segment;
  for (const char* n : {"1", "2", "3"}) {
    const std::string name = QKSDK::GetParameter(CustomSegmentNamePrefix() + n);
    const std::string value = QKSDK::GetParameter(CustomSegmentValuePrefix() + n);
    // A slot counts only when both its name and value are set; a half-filled one is skipped.
    if (!name.empty() && !value.empty()) segment.customParameters.emplace_back(name, value);
  }
  segment.customParameters.emplace_back("RAMMemory", std::to_string(::Engine::Application::SystemMemorySize()));
  if (::Engine::Prefs::HasKey(AttributionProvider::kAdSourceKey)) {
    std::string source = ::Engine::Prefs::GetString(AttributionProvider::kAdSourceKey);
    // Separators are stripped, so "my_ad-source 1" becomes "myadsource1".
    std::erase_if(source, [](char c) { return c == '-' || c == '_' || c == ' '; });
    segment.customParameters.emplace_back("AdSource", source);
  }
  // Connected before SetSegment so that an immediate answer is logged too.
  mediationConnections_.push_back(Mediation().Events().SegmentReceived.Connect([](const std::string& name) {
    ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: segment received: " + name);
  }));
  Mediation().SetSegment(segment);
}

void MediationAdsProvider::ChangeConsent(bool consent) {
  if (consent) Mediation().SetAudienceDataProcessingOptions({});
  consent_ = consent;
  MediationAdQuality::SetUserConsent(consent);
  Mediation().SetConsent(consent);
  // The flag is the inverse of consent and goes as text: consent given sends "false".
  Mediation().SetMetaData("do_not_sell", consent ? "false" : "true");
}

void MediationAdsProvider::WarnWithoutAdvertisingIdConsent() {
  // Only logs; the callers go on with the ad either way.
  if (StatusOf(ConsentType::AdvertisingIdentifier) != ConsentStatus::Granted) ::Velmora::Log::Warning(kNoAdvertisingIdConsent);
}

// A missing key counts from 0, and a negative amount takes a count back.
void MediationAdsProvider::AddToCounter(std::string_view key, int amount) {
  ::Engine::Prefs::SetInt(key, ::Engine::Prefs::GetInt(key, 0) + amount);
}

void MediationAdsProvider::StartCachingInterstitial() {
  WarnWithoutAdvertisingIdConsent();
  if (Mediation().IsInterstitialReady()) return;
  LoadInterstitial();
}

bool MediationAdsProvider::IsInterstitialReady(const std::string& placement) {
  if (!mediationInitialized_) return false;
  WarnWithoutAdvertisingIdConsent();
  const bool ready = Mediation().IsInterstitialReady();
  // A capped placement with an ad ready gives false without a new load, since the loaded ad can
  // still serve another placement.
  if (ready && !Mediation().IsInterstitialPlacementCapped(placement)) return true;
  if (!ready) LoadInterstitial();
  return false;
}

void MediationAdsProvider::ShowAdWithLocation(const std::string& placement) {
  // One interstitial at a time: isAdShow_ stays set until the close or show-failed callback clears
  // it.
  if (!mediationInitialized_ || isAdShow_) return;
  WarnWithoutAdvertisingIdConsent();
  if (Mediation().IsInterstitialPlacementCapped(placement) || !Mediation().IsInterstitialReady()) {
    LoadInterstitial();
    return;
  }
  // The opened callback carries no placement, so OnInterstitialOpened reads it from here.
  lastInterstitialPlacement_ = placement;
  // Set before the SDK call because the close and failure handlers ignore callbacks while it is
  // false.
  isAdShow_ = true;
  Mediation().ShowInterstitial(placement);
}

bool MediationAdsProvider::IsVideoAvailable(const std::string& placement) {
  if (!mediationInitialized_) return false;
  WarnWithoutAdvertisingIdConsent();
  return Mediation().IsRewardedVideoAvailable() && !Mediation().IsRewardedVideoPlacementCapped(placement);
}

void MediationAdsProvider::ShowVideo(const std::string& placement) {
  if (!mediationInitialized_) return;
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: ShowVideo :: " + placement);
  lastRewardedPlacement_ = placement;
  if (IsVideoAvailable(placement)) {
    isVideoShowed_ = true;
    OnGetVideoRequestEvent();
    // Cleared before each show so that an earlier reward cannot count for this video.
    wasRewarded_ = false;
    // Counted before the outcome is known; OnRewardedShowFailed takes it back.
    AddToCounter(kShowedVideoKey, 1);
    Mediation().ShowRewardedVideo(placement);
    return;
  }
  // Raised after ShowVideo has returned, with the placement read at that moment rather than
  // captured now.
  StartRoutine(AtEndOfFrame([this] { videoFail_.Raise(lastRewardedPlacement_); }));
}

// The one way to an interstitial load: readiness checks, closes, failures and retries all come
// through here, so the flag and time kept below stop them from piling up requests.
void MediationAdsProvider::LoadInterstitial() {
  if (!mediationInitialized_) return;
  WarnWithoutAdvertisingIdConsent();
  if (whileCachingInterstitial_) {
    // A load that never answered is given up after this long.
    if (Now() - lastInterstitialCacheTime_ < ResetAdsCacheTime) return;
    whileCachingInterstitial_ = false;
  }
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: LoadInterstitial");
  getInterstitialRequest_.Raise();
  whileCachingInterstitial_ = true;
  lastInterstitialCacheTime_ = Now();
  Mediation().LoadInterstitial();
}

void MediationAdsProvider::RetryInterstitial() {
  ++retryInterstitialAttempt_;
  // The delay grows by the square root of two per failure: about 1.4 seconds after the first, 2
  // after the second, 4 after the fourth. OnInterstitialReady resets the count.
  const double delay = std::pow(2.0, 0.5 * retryInterstitialAttempt_);
  StartRoutine(AfterRealSeconds(delay, [this] { LoadInterstitial(); }));
}

void MediationAdsProvider::ShowBanner() {
  WarnWithoutAdvertisingIdConsent();
  if (isBannerCaching_) {
    // The load under way shows it; a load that never answered is given up after this long.
    if (Now() - lastBannerCacheTime_ < ResetAdsCacheTime) return;
    isBannerCaching_ = false;
  }
  // Records that a banner is wanted; OnBannerLoaded and OnBannerLoadFailed act on it later.
  bannerShowed_ = true;
  if (isBannerCached_) {
    isBannerVisible_ = true;
    bannerShow_.Raise();
    Mediation().DisplayBanner();
    return;
  }
  LoadBanner();
}

void MediationAdsProvider::LoadBanner() {
  if (!mediationInitialized_) {
    // Before initialisation the load is tried again every second; the check drops this attempt if
    // another has already started or finished the load.
    StartRoutine(AfterRealSeconds(1.0, [this] {
      if (!isBannerCached_ && !isBannerCaching_) LoadBanner();
    }));
    return;
  }
  isBannerCaching_ = true;
  isBannerCached_ = false;
  lastBannerCacheTime_ = Now();
  Mediation().LoadBanner(::Platform::Ads::BannerSize::Smart, ::Platform::Ads::BannerPosition::Bottom);
}

void MediationAdsProvider::HideNetworkBanner() {
  if (!mediationInitialized_) return;
  // isBannerCached_ stays set, so ShowBanner can bring the banner back without loading.
  isBannerVisible_ = false;
  Mediation().HideBanner();
  StartRoutine(AtEndOfFrame([this] {
    ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: banner hidden");
    bannerHide_.Raise();
  }));
}

void MediationAdsProvider::HideBanner() {
  if (isBannerCaching_) {
    // Hidden when it arrives.
    bannerShowed_ = false;
  } else if (isBannerCached_) {
    HideNetworkBanner();
  }
}

void MediationAdsProvider::OnInitializationCompleted() {
  mediationInitialized_ = true;
  // Without automatic caching the first load waits for StartCachingInterstitial or a readiness
  // check.
  if (interstitialCaching_) StartRoutine(AtEndOfFrame([this] { LoadInterstitial(); }));
}

void MediationAdsProvider::OnInterstitialReady() {
  // The next failure starts again from the shortest delay.
  retryInterstitialAttempt_ = 0;
  whileCachingInterstitial_ = false;
  interstitialCachedSuccessful_.Raise();
}

void MediationAdsProvider::OnInterstitialLoadFailed(const std::string& error) {
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: interstitial load failed: " + error);
  // Cleared before the retry, which LoadInterstitial would otherwise drop while the timeout runs.
  whileCachingInterstitial_ = false;
  interstitialCachedFail_.Raise();
  RetryInterstitial();
}

void MediationAdsProvider::OnInterstitialOpened() { interstitialDisplay_.Raise(lastInterstitialPlacement_); }

void MediationAdsProvider::OnInterstitialClicked() {
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: interstitial clicked");
  interstitialClicked_.Raise();
}

void MediationAdsProvider::OnInterstitialClosed() {
  // A close with no show in progress, such as a repeated callback, is ignored, so each show ends
  // in at most one event.
  if (!isAdShow_) return;
  // Cleared before the event so that a handler may start the next show.
  isAdShow_ = false;
  endOfAd_.Raise();
  LoadInterstitial();
}

void MediationAdsProvider::OnInterstitialShowFailed(const std::string& error) {
  if (!isAdShow_) return;
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: interstitial show failed: " + error);
  isAdShow_ = false;
  adFail_.Raise();
  LoadInterstitial();
}

void MediationAdsProvider::OnRewardedAvailabilityChanged(bool available) {
  if (available) {
    OnVideoCachedSuccessfulEvent();
  } else {
    OnVideoCachedFailEvent();
  }
}

void MediationAdsProvider::OnRewardedRewarded(const std::string& placement) {
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: rewarded at " + placement);
  // Only noted here; OnRewardedClosed decides between success and cancel.
  wasRewarded_ = true;
}

void MediationAdsProvider::OnRewardedClosed() {
  isVideoShowed_ = false;
  // The reward callback may come a little after the close.
  StartRoutine(AfterRealSeconds(1.0, [this] {
    // Read after the wait: a reward arriving 0.4 seconds after the close still gives success, one
    // after 1.2 seconds comes too late.
    if (wasRewarded_) {
      videoSuccess_.Raise();
    } else {
      AddToCounter(kCanceledVideoKey, 1);
      videoCanceled_.Raise();
    }
  }));
}

void MediationAdsProvider::OnRewardedShowFailed(const std::string& error) {
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: rewarded show failed: " + error);
  isVideoShowed_ = false;
  StartRoutine(AtEndOfFrame([this] { videoFail_.Raise(lastRewardedPlacement_); }));
  // Takes back the one ShowVideo added, so the counter keeps only videos that did not fail to
  // show.
  AddToCounter(kShowedVideoKey, -1);
}

void MediationAdsProvider::OnBannerLoaded() {
  bannerShow_.Raise();
  isBannerVisible_ = isBannerCached_ = true;
  isBannerCaching_ = false;
  // HideBanner during the load cleared bannerShowed_; the banner is then hidden on arrival but
  // stays cached.
  if (bannerShowed_) {
    bannerShow_.Raise();
  } else {
    isBannerVisible_ = false;
    HideNetworkBanner();
  }
}

void MediationAdsProvider::OnBannerLoadFailed(const std::string& error) {
  ::Velmora::Log::Info("QKSDK :: MediationAdsProvider :: banner load failed: " + error);
  // The failed banner is discarded and, while one is still wanted, a new load starts at the end of
  // the frame.
  Mediation().DestroyBanner();
  isBannerVisible_ = isBannerCached_ = isBannerCaching_ = false;
  bannerIsNotShown_.Raise();
  if (bannerShowed_) StartRoutine(AtEndOfFrame([this] { LoadBanner(); }));
}

void MediationAdsProvider::OnBannerClicked() { clickOnBanner_.Raise(AdMediationName()); }

void MediationAdsProvider::HandleImpression(const ::Platform::Ads::MediationImpression& impression) {
  // Without a revenue figure none of the three receivers hears of the impression.
  if (!impression.revenue) return;
  const double revenue = *impression.revenue;
  // The switch silences only the impression tracker; analytics and attribution still get the
  // revenue.
  if (QKSDK::GetParameter(kDisableImpressionsKey) != "TRUE" && impressionTracker_) {
    impressionTracker_->TrackImpression(impression.allData, AdMediationName(), revenue);
  }
  if (auto analytics = Core::GetService<::Velmora::Firebase::IFirebaseService>()) {
    analytics->LogEvent(kImpressionEvent, {{"ad_platform", AdMediationName()},
                                           {"ad_source", impression.adNetwork},
                                           {"ad_format", impression.adUnit},
                                           {"ad_unit_name", impression.instanceName},
                                           {"currency", std::string("USD")},
                                           {"value", revenue}});
  }
  ::Platform::Ads::VendorSdks::Attribution().LogAdRevenue(
      {impression.adNetwork, AdMediationName(), revenue, "USD",
       {{"ad_format", impression.adUnit}, {"ad_unit_name", impression.instanceName}}});
}

}  // namespace Tallwick::Zestplay
