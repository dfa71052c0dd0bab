/*
 * Runs the game's entry point to ads, consent and attribution through one persistent scene object
 * and a set of static calls and events. StartFacade reads the configuration and builds the
 * mechanisms; once the framework is ready, CheckAndInitProviders is run again after each consent
 * change and starts whatever has become possible. Attribution comes first, then the ads provider,
 * which may be held back for the remote config, a timed wait or conversion data. InitAds finally
 * connects the provider to the mechanisms, whose events are recorded in analytics and passed on as
 * static events. Process-wide flags outlive the object and keep it from starting twice.
 */
#include "sdk/ads/qksdk.h"

#include <cctype>

#include "engine/core/console.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/firebase/i_firebase_crashlytics_service.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "framework/privacy/consent_service.h"
#include "framework/privacy/i_consent_service.h"
#include "platform/ads/social_sdk.h"
#include "platform/ads/vendor_sdks.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/device_plugin.h"
#include "platform/native/native_class.h"
#include "sdk/ads/analytics/analytics_tracker.h"
#include "sdk/ads/attribution/attribution_provider.h"
#include "sdk/ads/attribution/conversion_reporter.h"
#include "sdk/ads/local_parameters.h"
#include "sdk/ads/mechanisms/banner_mechanism.h"
#include "sdk/ads/mechanisms/device_region_mechanism.h"
#include "sdk/ads/mechanisms/interstitial_mechanism.h"
#include "sdk/ads/mechanisms/rewarded_mechanism.h"
#include "sdk/ads/mechanisms/whitelist_mechanism.h"
#include "sdk/ads/providers/mediation_ads_provider.h"
#include "sdk/ads/qk_core_modules.h"
#include "sdk/ads/qksdk_version.h"
#include "sdk/ads/utils/invariant_number.h"
#include "sdk/ads/tester/tester_gui.h"

namespace Tallwick::Zestplay {
namespace {

using ::Velmora::Core;
using ::Velmora::Firebase::IFirebaseRemoteConfigService;
using ::Velmora::Privacy::ConsentStatus;
using ::Velmora::Privacy::ConsentType;
using ::Velmora::Privacy::IConsentService;

// The letter case of flag values matters for some of these keys. The remote config, deeplink,
// manual caching and tester flags count only when the text is exactly "TRUE", while kMidCore and
// kShowIdfaPopup are converted to upper case first, so "True" works for them.
constexpr std::string_view kInitializeAfterRemoteConfig = "initialize_after_remote_config";
constexpr std::string_view kWaitForDeeplink = "wait_for_deeplink";
constexpr std::string_view kDeeplinkWaitTime = "deeplink_wait_time";
// Spelt this way in older parameter files, and read only when the other key is absent.
constexpr std::string_view kDeeplingWaitTime = "deepling_wait_time";
constexpr std::string_view kManualInterstitialCaching = "manual_interstitial_caching";
constexpr std::string_view kMidCore = "QK_MidCore";
constexpr std::string_view kSocialAppId = "Social_appId";
constexpr std::string_view kAttributionAppId = "Attribution_appId";
constexpr std::string_view kAttributionDevKey = "Attribution_devKey";
constexpr std::string_view kMediationAppKey = "Mediation_id";
constexpr std::string_view kTesterGuiOn = "TESTER_GUI_ON";
constexpr std::string_view kShowIdfaPopup = "QKSDK_SHOW_IDFA_POPUP";
constexpr std::string_view kWifiSettingsAction = "android.settings.WIFI_SETTINGS";

// State that must outlive the QKSDK object. wasDestroyed stops a late static call during shutdown
// from creating the object again, and initializationComplete lets InitAds do its work once per
// process.
struct ProcessState {
  ::Engine::Ref<QKSDK> instance;
  bool wasDestroyed = false;
  bool initializationComplete = false;
};

// A function-local static is built on first use, so static calls made early from other source
// files cannot reach it before it is constructed.
ProcessState& Process() {
  static ProcessState state;
  return state;
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper has undefined behaviour for negative
  // values, which a plain char can hold for non-ASCII bytes.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool ApplicationRunning() {
  auto* world = ::Engine::World::TryCurrent();
  return world != nullptr && !world->IsShuttingDown();
}

std::shared_ptr<IConsentService> Consent() { return Core::GetService<IConsentService>(); }

// A missing consent service gives Unknown, the same answer as a question that has not been
// settled, so callers need no separate null check.
ConsentStatus StatusOf(ConsentType type) {
  auto consent = Consent();
  return consent ? consent->GetConsentStatus(type) : ConsentStatus::Unknown;
}

}  // namespace

// ---- Start-up ------------------------------------------------------------------------------------

void QKSDK::StartQKSDK() {
  auto& process = Process();
  // Makes repeated calls harmless: nothing happens when the object already exists, has been
  // destroyed, or when there is no running world to put it in.
  if (process.wasDestroyed || !ApplicationRunning() || process.instance) return;
  auto& object = ::Engine::SceneObject::Create(kObjectName);
  auto& sdk = object.AddComponent<QKSDK>();
  // The instance is registered before StartFacade runs. Code reached from there may call
  // Instance(), which would otherwise find nothing and create a second object.
  process.instance = &sdk;
  ::Engine::SceneManager::DontDestroyOnLoad(object);
  sdk.StartFacade();
}

// Creates the SDK on first use, so even a simple query can start it. The result is null after the
// object has been destroyed or while no world is running, and callers have to check for that.
QKSDK* QKSDK::Instance() {
  auto& process = Process();
  if (process.wasDestroyed) return nullptr;
  if (!process.instance) StartQKSDK();
  return process.instance.Get();
}

bool QKSDK::InitializationComplete() { return Process().initializationComplete; }

// The template is defined in this source file, so it can only be instantiated from here. Parenting
// the new object to this one ties it to the persistent SDK object.
template <typename T>
T& QKSDK::AddChild(const char* name) {
  auto& child = ::Engine::SceneObject::Create(name);
  child.Transform().SetParent(&Transform(), false);
  return child.AddComponent<T>();
}

void QKSDK::StartFacade() {
  // Has to come first, because the choice of conversion reporter just below already reads the
  // configuration.
  LoadConfiguration();
  if (Upper(LocalValue(kMidCore)) == "TRUE") {
    conversionReporter_ = std::make_unique<MidCoreConversionReporter>();
  } else {
    conversionReporter_ = std::make_unique<ConversionReporter>();
  }
  interstitialMechanism_ = &AddChild<InterstitialMechanism>(InterstitialMechanism::kObjectName);
  interstitialMechanism_->Initialize();
  rewardedMechanism_ = &AddChild<RewardedMechanism>(RewardedMechanism::kObjectName);
  rewardedMechanism_->Initialize();
  // The default of 1 makes a missing key mean the first session. Writing 0 right away means the
  // next launch reads 0 and skips this block. The flag later decides whether ShouldWaitBeforeIS
  // delays the ads.
  if (::Engine::Prefs::GetInt(kFirstSessionKey, 1) == 1) {
    isFirstSession_ = true;
    ::Engine::Prefs::SetInt(kFirstSessionKey, 0);
  }
  // Restores the choice that DisableAds(true) saved in an earlier session.
  if (::Engine::Prefs::GetInt(kNoAdsKey, 0) == 1) noAds_ = true;
  whitelistMechanism_ = &AddChild<WhitelistMechanism>(WhitelistMechanism::kObjectName);
  WhitelistMechanism::SetInstance(whitelistMechanism_.Get());
  deviceRegionMechanism_ = &AddChild<DeviceRegionMechanism>(DeviceRegionMechanism::kObjectName);
  analyticsTracker_ = &AddChild<AnalyticsTracker>("AnalyticsTracker");
  // The framework may have finished starting before this object existed, in which case the handler
  // is called directly. The subscription is still made, so a later initialization of the framework
  // runs the handler too.
  if (Core::IsInitialized()) OnCoreInitialization();
  Core::InitializationSucceeded() += ::Engine::Bind(this, &QKSDK::OnCoreInitialization);
  Core::WillDeinitialize() += ::Engine::Bind(this, &QKSDK::OnCoreDeinitialization);
  subscribedToCore_ = true;
}

void QKSDK::LoadConfiguration() { configuration_ = LocalParameters::Load(); }

QKSDK::~QKSDK() = default;

void QKSDK::OnDestroy() {
  // StartFacade sets this flag after subscribing, so an object that never got that far has nothing
  // to remove. The handlers are bound again from the same object and method in order to match the
  // ones that were added.
  if (subscribedToCore_) {
    Core::InitializationSucceeded() -= ::Engine::Bind(this, &QKSDK::OnCoreInitialization);
    Core::WillDeinitialize() -= ::Engine::Bind(this, &QKSDK::OnCoreDeinitialization);
  }
  auto& process = Process();
  // Only the registered object marks the process as finished. After ResetForNewProcess the
  // reference is empty, so the destruction of an older object does not block a new start.
  if (process.instance.Get() == this) process.wasDestroyed = true;
}

void QKSDK::OnApplicationPause(bool paused) {
  // Raised only on the change from paused to running. A "not paused" notice with no pause before
  // it, such as one at launch, is ignored.
  if (isPaused_ && !paused) BackFromBackgroundEvent.Raise();
  isPaused_ = paused;
}

// Brings static state back to its starting point. The events are static and keep their listeners
// from one run to the next unless they are cleared here, so a new static event must be added to
// this list. ReceivedConversionData is cleared separately because it carries an argument and has a
// different type from the others.
void QKSDK::ResetForNewProcess() {
  Process() = {};
  TesterGUI::ResetForNewProcess();
  for (auto* event : {&VideoSuccessEvent, &VideoFailEvent, &VideoCancelEvent, &VideoDisplayEvent, &VideoClickEvent,
                      &InterstitialCloseEvent, &InterstitialDisplayEvent, &InterstitialClickEvent, &InterstitialFailEvent,
                      &InitializationStartEvent, &BannerDisplayEvent, &BackFromBackgroundEvent, &LoginInGCSuccessfullEvent,
                      &LoginInGCFailEvent, &LoggedOutGC, &SocialInitComplete}) {
    event->Clear();
  }
  ReceivedConversionData.Clear();
}

// ---- Parameters ----------------------------------------------------------------------------------

std::string QKSDK::LocalValue(std::string_view key) const {
  // A missing key and an empty value both end up as "", so a caller that must tell them apart has
  // to search configuration_ itself, as ShouldWaitBeforeIS does.
  std::string value;
  if (configuration_) {
    if (auto it = configuration_->find(key); it != configuration_->end()) value = it->second;
  }
  // Credentials may be replaced without rebuilding the game; they are never logged.
  if (key == kAttributionDevKey) return ::Platform::DesktopSettings::Text(kDevKeySetting, value);
  if (key == kMediationAppKey) return ::Platform::DesktopSettings::Text(kAppKeySetting, value);
  return value;
}

std::string QKSDK::GetLocalParameter(std::string_view key) {
  auto* sdk = Instance();
  if (sdk == nullptr) return {};
  return sdk->LocalValue(key);
}

std::string QKSDK::GetRemoteParameter(std::string_view key) {
  auto remote = Core::GetService<IFirebaseRemoteConfigService>();
  // Until a remote config has been loaded, the answer is empty for every key. GetParameter relies
  // on this to fall back to the local value.
  if (!remote || !remote->IsRemoteConfigLoaded()) return {};
  const auto& values = remote->RemoteConfig();
  auto it = values.find(std::string(key));
  return it == values.end() ? std::string() : it->second;
}

// A remote value wins over the local one, but only when it is not empty. With "" remote and "TRUE"
// local the result is "TRUE", so the remote config cannot blank out a local setting.
std::string QKSDK::GetParameter(std::string_view key) {
  std::string remote = GetRemoteParameter(key);
  if (!remote.empty()) return remote;
  return GetLocalParameter(key);
}

// Reports a missing parameter without stopping the caller. Each key is remembered, because the
// same requirement can be checked repeatedly and should be logged only once per object.
void QKSDK::RequireLocalParameter(std::string_view key) {
  if (!LocalValue(key).empty()) return;
  for (const auto& reported : reportedMissing_) {
    if (reported == key) return;
  }
  reportedMissing_.emplace_back(key);
  ::Velmora::Log::Error(std::string(kMissingParameterMessage) + std::string(key));
}

// ---- Framework ready and the provider check -------------------------------------------------------

void QKSDK::OnCoreInitialization() {
  ::Velmora::Log::Info("QKSDK :: OnCoreInitialization");
  // Consent is connected before the first provider check below, so a change that comes after that
  // check leads to another one.
  if (auto consent = Consent()) {
    consentConnection_ = consent->ConsentStatusChanged().Connect(::Engine::Bind(this, &QKSDK::OnConsentStatusChanged));
  }
  if (auto remote = Core::GetService<IFirebaseRemoteConfigService>()) {
    // Fetching must wait until the remote config service is initialized. If that has already
    // happened, its event may not come again, so the handler is called directly.
    if (remote->IsRemoteConfigInitialized()) {
      ::Velmora::Log::Info("QKSDK :: OnCoreInitialization :: IsRemoteConfigInitialized");
      OnFirebaseRemoteConfigInitializedSuccessfulEvent();
    } else {
      fetchRequestConnection_ = remote->FirebaseRemoteConfigInitializedSuccessful().Connect(
          ::Engine::Bind(this, &QKSDK::OnFirebaseRemoteConfigInitializedSuccessfulEvent));
    }
  }
  if (auto crashlytics = Core::GetService<::Velmora::Firebase::IFirebaseCrashlyticsService>()) {
    crashlytics->SetCustomKey("QKSDK Version", QKSDKVersion::Version);
    for (const auto& [module, version] : QKCoreModules::GetModules()) crashlytics->SetCustomKey(module, std::string_view(version));
  }
  // Consent may have been settled in an earlier session. Without this call nothing would start
  // until the next consent change.
  CheckAndInitProviders();
  if (auto remote = Core::GetService<IFirebaseRemoteConfigService>()) {
    testerFailed_ = remote->RemoteConfigLoadingFailed().Connect(::Engine::Bind(this, &QKSDK::TesterGUIFetchedFailEvent));
    testerSucceeded_ = remote->RemoteConfigLoadingSucceeded().Connect(::Engine::Bind(this, &QKSDK::TesterGUIFetchedSuccessfulEvent));
  }
}

void QKSDK::OnCoreDeinitialization() { consentConnection_.Disconnect(); }

// The arguments are not needed, because CheckAndInitProviders reads the current status of each
// consent type it depends on.
void QKSDK::OnConsentStatusChanged(ConsentType, ConsentStatus) { CheckAndInitProviders(); }

void QKSDK::OnFirebaseRemoteConfigInitializedSuccessfulEvent() {
  // Disconnects first, so the event triggers one fetch. When OnCoreInitialization called this
  // directly, there is no connection to drop. The outcome of the fetch arrives later through the
  // loading succeeded and failed events.
  fetchRequestConnection_.Disconnect();
  ::Velmora::Log::Info("QKSDK :: OnFirebaseRemoteConfigInitializedSuccessfulEvent");
  ::Velmora::Log::Info("QKSDK :: FetchRemoteConfig");
  if (auto remote = Core::GetService<IFirebaseRemoteConfigService>()) remote->FetchRemoteConfig();
}

void QKSDK::TesterGUIFetchedSuccessfulEvent(const ::Velmora::Firebase::RemoteConfigTable&) {
  // Both connections are dropped whichever event came first, so a later fetch does not add a
  // second tester window.
  testerSucceeded_.Disconnect();
  testerFailed_.Disconnect();
  // The flag is read through GetParameter after loading has succeeded, so a remote value can turn
  // the tester window on or off over the local one.
  if (GetParameter(kTesterGuiOn) != "TRUE") return;
  AddChild<TesterGUI>(TesterGUI::kObjectName);
}

void QKSDK::TesterGUIFetchedFailEvent() {
  testerSucceeded_.Disconnect();
  testerFailed_.Disconnect();
}

// Without the popup requirement the answer is yes at once. With it, Granted and Denied both count
// as ready, because what matters is that the question has been settled and not how.
bool QKSDK::CheckIfIdfaReady() const {
  if (!shouldWaitForAttPopup_) return true;
  const auto status = StatusOf(ConsentType::AdvertisingIdentifier);
  return status == ConsentStatus::Granted || status == ConsentStatus::Denied;
}

// Safe to call again and again: it runs after framework start, after consent changes and after the
// social SDK is ready. Each start-up step has its own guard, so a pass starts only what is now
// allowed and has not been started yet.
void QKSDK::CheckAndInitProviders() {
  auto consent = Consent();
  if (consent && consent->GetConsentStatus(ConsentType::Analytics) != ConsentStatus::Unknown && !attributionProvider_ &&
      CheckIfIdfaReady()) {
    InitAttribution();
  }

  // The banner object is looked up by name so that repeated passes do not create another one. It
  // is created without waiting for consent or attribution.
  if (::Engine::SceneObject::Find(BannerMechanism::kObjectName) == nullptr) {
    auto& banner = AddChild<BannerMechanism>(BannerMechanism::kObjectName);
    bannerShownConnection_ = banner.BannerShown.Connect([] { BannerDisplayEvent.Raise(); });
  }

  // Attribution has to exist before ads. It may have been created a few lines above, so one pass
  // can start both.
  if (!adsInitialized_ && attributionProvider_ && CheckIfIdfaReady()) {
    auto remote = Core::GetService<IFirebaseRemoteConfigService>();
    // This flag is read from the local parameters, since it decides what to do while the remote
    // config is not loaded. If there is no remote config service, the start goes ahead without
    // waiting.
    if (LocalValue(kInitializeAfterRemoteConfig) == "TRUE" && remote && !remote->IsRemoteConfigLoaded()) {
      waitForFetchSucceeded_ = remote->RemoteConfigLoadingSucceeded().Connect(::Engine::Bind(this, &QKSDK::WaitForFetchSuccessfulConfig));
      waitForFetchFailed_ = remote->RemoteConfigLoadingFailed().Connect(::Engine::Bind(this, &QKSDK::WaitForFetchFailConfig));
    } else {
      StartRoutine(WaitBeforeInitAdsProvider());
    }
  }

  auto& social = ::Platform::Ads::VendorSdks::Social();
  if (!isSocialInitStarted_ && !social.IsInitialized()) {
    // Set before Init, so that a further pass does not start the social SDK a second time while it
    // is still initializing, even if the callback comes from within the call.
    isSocialInitStarted_ = true;
    RequireLocalParameter(kSocialAppId);
    ::Engine::Ref<QKSDK> self(this);
    social.Init(LocalValue(kSocialAppId), "en_US", [self] {
      // The callback can arrive after this object is gone, so it holds a checked reference instead
      // of a plain this pointer.
      if (QKSDK* sdk = self.Get()) sdk->OnSocialInitComplete();
    });
  }
  // On the pass that starts the social SDK this may still be false. OnSocialInitComplete then runs
  // the whole check again, and the settings are applied at that point.
  if (social.IsInitialized()) {
    if (!isSocialCcpaSet_ && StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted) {
      social.SetDataProcessingOptions({});
      isSocialCcpaSet_ = true;
    }
    const auto advertising = StatusOf(ConsentType::AdvertisingIdentifier);
    // Sent on each pass and not just once, so a changed answer reaches the social SDK. While the
    // status is Unknown, neither call is made.
    if (advertising == ConsentStatus::Granted) social.SetAdvertiserTrackingEnabled(true);
    if (advertising == ConsentStatus::Denied) social.SetAdvertiserTrackingEnabled(false);
  }

  if (auto* tracker = analyticsTracker_.Get()) tracker->TrackNoTablet();
}

void QKSDK::WaitForFetchSuccessfulConfig(const ::Velmora::Firebase::RemoteConfigTable&) {
  waitForFetchSucceeded_.Disconnect();
  waitForFetchFailed_.Disconnect();
  StartRoutine(WaitBeforeInitAdsProvider());
}

// A failed fetch starts the ads just as a successful one does, so a player without a working
// connection to the remote config is not left waiting. Both connections are dropped so that only
// one of the two handlers acts.
void QKSDK::WaitForFetchFailConfig() {
  waitForFetchSucceeded_.Disconnect();
  waitForFetchFailed_.Disconnect();
  StartRoutine(WaitBeforeInitAdsProvider());
}

void QKSDK::OnSocialInitComplete() {
  SocialInitComplete.Raise();
  CheckAndInitProviders();
}

// ---- Attribution and the ads start ----------------------------------------------------------------

void QKSDK::InitAttribution() {
  auto& provider = AddChild<AttributionProvider>(AttributionProvider::kObjectName);
  // The provider is stored before Initialize, because CheckAndInitProviders uses this field to
  // tell that attribution has started. The conversion event is also connected first, so data that
  // arrives during Initialize is not missed.
  attributionProvider_ = &provider;
  conversionConnection_ = provider.ReceivedConversionData.Connect(::Engine::Bind(this, &QKSDK::OnReceivedConversionData));
  RequireLocalParameter(kAttributionAppId);
  RequireLocalParameter(kAttributionDevKey);
  provider.Initialize(LocalValue(kAttributionAppId), LocalValue(kAttributionDevKey));
}

void QKSDK::OnReceivedConversionData() {
  auto* provider = attributionProvider_.Get();
  // The provider's event carries no data, so the data is fetched from the provider and checked
  // before it is passed on to the game.
  if (provider == nullptr || !provider->ConversionData()) return;
  ReceivedConversionData.Raise(*provider->ConversionData());
}

// Gives the number of seconds to hold back the ads, and 0 outside the first session or without the
// deeplink flag. In a first session with the flag at "TRUE", a configured time of "3.5" gives 3.5,
// while a missing time or text that cannot be parsed gives the default.
double QKSDK::ShouldWaitBeforeIS() const {
  if (!isFirstSession_ || LocalValue(kWaitForDeeplink) != "TRUE") return 0.0;
  // The optional separates a missing key from an empty value. An empty value under the newer key
  // still counts as present, so the older spelling is not consulted and the default applies.
  std::optional<std::string> text;
  if (configuration_) {
    if (auto it = configuration_->find(kDeeplinkWaitTime); it != configuration_->end()) {
      text = it->second;
    } else if (auto old = configuration_->find(kDeeplingWaitTime); old != configuration_->end()) {
      text = old->second;
    }
  }
  if (!text) return kDefaultDeeplinkWaitSeconds;
  return Utils::ParseReal(*text).value_or(kDefaultDeeplinkWaitSeconds);
}

::Engine::Routine QKSDK::WaitBeforeInitAdsProvider() {
  // Set ahead of the first suspension, so a provider check that runs during the waits below does
  // not start this routine again.
  adsInitialized_ = true;
  co_await ::Engine::EndOfFrame{};
  const double wait = ShouldWaitBeforeIS();
  // A configured time of zero or less skips the wait.
  if (wait > 0.0) co_await ::Engine::WaitRealSeconds{wait};
  auto* provider = attributionProvider_.Get();
  // Checked after the wait, so data that arrived in the meantime lets the ads start at once. If it
  // is still absent, the start moves to the moment the data arrives. This does not depend on the
  // first session, so it also applies to later ones, where the timed wait is 0.
  if (LocalValue(kWaitForDeeplink) == "TRUE" && provider != nullptr && !provider->HasConversionData()) {
    initAdsOnConversion_ = provider->ReceivedConversionData.Connect(::Engine::Bind(this, &QKSDK::InitAds));
    co_return;
  }
  InitAds();
}

void QKSDK::InitAds() {
  initAdsOnConversion_.Disconnect();
  auto& process = Process();
  // The process-wide flag guards against a second start. It is set before the work below, so
  // InitializationComplete() reports that the ads start has begun, not that the mediation SDK has
  // finished loading.
  if (!Consent() || process.initializationComplete) return;
  process.initializationComplete = true;
  // Listeners run before the provider object is created, so they cannot use the provider yet.
  InitializationStartEvent.Raise();
  const bool manualCaching = LocalValue(kManualInterstitialCaching) == "TRUE";
  CreateProviderObject();
  IAdsProvider* provider = AdsProvider();
  // Consent must be stored before Initialize. Only Granted counts as consent; Unknown is passed on
  // as false, just like Denied.
  provider->SetConsent(StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted);
  SetAdEvents();
  if (auto* banner = BannerMechanism::Instance()) banner->SetAdsProvider(provider);
  interstitialMechanism_->SetAdsProvider(provider);
  rewardedMechanism_->SetAdsProvider(provider);
  // Initialize comes last, so that the event handlers and mechanisms are already connected when
  // the provider raises its first events.
  provider->Initialize(!manualCaching);
}

void QKSDK::CreateProviderObject() {
  adsProvider_ = &AddChild<MediationAdsProvider>(MediationAdsProvider::kTypeName);
}

// Casts from the stored component to the provider interface. Before InitAds has created the
// provider the reference is empty, and casting a null pointer gives null, so callers outside the
// start-up sequence must check the result.
IAdsProvider* QKSDK::AdsProvider() const { return dynamic_cast<IAdsProvider*>(adsProvider_.Get()); }

void QKSDK::SetAdEvents() {
  auto& c = adEventConnections_;
  // Both mechanisms and the provider are dereferenced without a check in this method. It therefore
  // has to run after StartFacade has built the mechanisms and CreateProviderObject has made the
  // provider.
  InterstitialMechanism& interstitial = *interstitialMechanism_;
  c.push_back(interstitial.InterstitialCloseEvent.Connect([] { InterstitialCloseEvent.Raise(); }));
  c.push_back(interstitial.InterstitialDisplayEvent.Connect([this](const std::string& placement) {
    // The placement goes to analytics only; the static event has no argument, so game listeners do
    // not learn which placement was shown.
    if (auto* tracker = analyticsTracker_.Get()) tracker->TrackDisplay(AdType::interstitial, placement);
    InterstitialDisplayEvent.Raise();
  }));
  c.push_back(interstitial.InterstitialClickEvent.Connect([] { InterstitialClickEvent.Raise(); }));
  c.push_back(interstitial.InterstitialFailEvent.Connect([] { InterstitialFailEvent.Raise(); }));

  RewardedMechanism& rewarded = *rewardedMechanism_;
  c.push_back(rewarded.VideoCachedSuccessfulEvent.Connect([this] {
    if (auto* tracker = analyticsTracker_.Get()) tracker->TrackFill(AdType::rewarded);
  }));
  c.push_back(rewarded.VideoCanceledEvent.Connect([this] {
    VideoCancelEvent.Raise();
    if (auto* tracker = analyticsTracker_.Get()) tracker->TrackFill(AdType::rewarded);
  }));
  c.push_back(rewarded.VideoClickEvent.Connect([] { VideoClickEvent.Raise(); }));
  c.push_back(rewarded.VideoSuccessEvent.Connect([] { VideoSuccessEvent.Raise(); }));
  c.push_back(rewarded.VideoFailEvent.Connect([this](const std::string& placement) {
    // The failure is recorded before the game is told, so it is in analytics even if a listener
    // reacts by requesting another ad.
    if (auto* tracker = analyticsTracker_.Get()) tracker->TrackAdFail(AdType::rewarded, placement);
    VideoFailEvent.Raise();
  }));
  c.push_back(rewarded.VideoDisplayEvent.Connect([this](const std::string& placement) {
    if (auto* tracker = analyticsTracker_.Get()) tracker->TrackDisplay(AdType::rewarded, placement);
    VideoDisplayEvent.Raise();
  }));

  c.push_back(AdsProvider()->BannerShowEvent().Connect([this] {
    if (auto* tracker = analyticsTracker_.Get()) tracker->TrackDisplay(AdType::banner, "");
    BannerDisplayEvent.Raise();
  }));
}

// ---- Operations ----------------------------------------------------------------------------------

void QKSDK::CheckIfConsentDefined() {
  // Only logs a warning when one of the two answers is still unknown. The calling method carries
  // on in either case.
  auto consent = Core::GetService<::Velmora::Privacy::ConsentService>();
  if (!consent) return;
  if (consent->GetConsentStatus(ConsentType::PrivacyPolicy) == ConsentStatus::Unknown ||
      consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Unknown) {
    ::Velmora::Log::Warning(UndefinedConsentMessage);
  }
}

bool QKSDK::IsInterstitialReady(const std::string& placement) {
  CheckIfConsentDefined();
  auto* sdk = Instance();
  // noAds_ is not considered here, so this can return true while ShowInterstitial does nothing
  // because ads are disabled.
  if (sdk == nullptr || !sdk->interstitialMechanism_) return false;
  return sdk->interstitialMechanism_->IsInterstitialReady(placement);
}

bool QKSDK::IsRewardedReady(const std::string& placement, bool withCP) {
  CheckIfConsentDefined();
  auto* sdk = Instance();
  if (sdk == nullptr || !sdk->rewardedMechanism_) return false;
  return sdk->rewardedMechanism_->IsRewardedReady(placement, withCP);
}

bool QKSDK::IsRewardedShowed() {
  auto* sdk = Instance();
  if (sdk == nullptr || !sdk->rewardedMechanism_) return false;
  return sdk->rewardedMechanism_->IsRewardedShowed();
}

void QKSDK::ShowInterstitial(const std::string& placement) {
  CheckIfConsentDefined();
  auto* sdk = Instance();
  if (sdk == nullptr || sdk->noAds_ || !sdk->interstitialMechanism_) return;
  // The banner is told about a fullscreen ad only when one is ready to cover it. ShowInterstitial
  // is called either way, which leaves the case without a ready ad to the mechanism.
  if (sdk->interstitialMechanism_->IsInterstitialReady(placement)) {
    if (auto* banner = BannerMechanism::Instance()) banner->FullscreenAdShowed();
  }
  sdk->interstitialMechanism_->ShowInterstitial(placement);
}

void QKSDK::ShowRewarded(const std::string& placement) {
  CheckIfConsentDefined();
  auto* sdk = Instance();
  // Unlike interstitials and banners, rewarded videos are still shown when noAds_ is set, because
  // the player asks for them in return for a reward.
  if (sdk == nullptr || !sdk->rewardedMechanism_) return;
  if (sdk->rewardedMechanism_->IsRewardedReady(placement, true)) {
    if (auto* banner = BannerMechanism::Instance()) banner->FullscreenAdShowed();
  }
  sdk->rewardedMechanism_->ShowRewarded(placement);
}

void QKSDK::ShowBanner() {
  CheckIfConsentDefined();
  auto* sdk = Instance();
  auto* banner = BannerMechanism::Instance();
  if (sdk == nullptr || sdk->noAds_ || banner == nullptr) return;
  banner->ShowBanner();
}

void QKSDK::HideBanner() {
  auto* sdk = Instance();
  auto* banner = BannerMechanism::Instance();
  if (sdk == nullptr || sdk->noAds_ || banner == nullptr) return;
  banner->HideBanner(true);
}

void QKSDK::StartCachingInterstitial() {
  auto* sdk = Instance();
  if (sdk == nullptr || sdk->noAds_) return;
  // There is no provider until InitAds has run. A call made before that is dropped and not
  // remembered, so the game has to repeat it later.
  if (auto* provider = sdk->AdsProvider()) provider->StartCachingInterstitial();
}

void QKSDK::DisableAds(bool pernament) {
  // The preference is written before the instance is requested. The choice is then kept even if no
  // SDK object is available, and an object created by the next line already reads it in
  // StartFacade. Without the permanent option, ads are off only for the lifetime of the object.
  if (pernament) ::Engine::Prefs::SetInt(kNoAdsKey, 1);
  if (auto* sdk = Instance()) sdk->noAds_ = true;
}

std::string QKSDK::GetAppId() {
  // Reads the existing object directly instead of calling Instance(), so asking for the id does
  // not start the SDK as a side effect.
  auto* sdk = Process().instance.Get();
  if (sdk == nullptr || Process().wasDestroyed) return {};
  return sdk->LocalValue("appId");
}

void QKSDK::SetReviewMode(bool reviewMode) {
  auto* sdk = Instance();
  if (sdk == nullptr || !reviewMode || sdk->reviewPopupShowed_) return;
  // The popup is on by default: only "FALSE", in any letter case, turns it off, and a missing
  // parameter lets it appear. This return comes before reviewPopupShowed_ is set, so a later call
  // can still show the popup if the parameter has changed.
  if (Upper(GetParameter(kShowIdfaPopup)) == "FALSE") return;
  sdk->reviewPopupShowed_ = true;
  sdk->ShowIdfaPopupInReview();
}

void QKSDK::ShowIdfaPopupInReview() {
  auto consent = Consent();
  // Only a Denied answer ends the method here; with Granted or Unknown the request is still made.
  if (!consent || consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Denied) return;
  try {
    // The request can fail in two ways: the returned task can end in a fault, or the call itself
    // can throw. Both lead to the same log message.
    consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier).Then([](const auto& task) {
      if (task.IsFaulted()) ::Engine::Console::Error(kReviewPopupError);
    });
  } catch (const std::exception&) {
    ::Engine::Console::Error(kReviewPopupError);
  }
}

std::string QKSDK::GetDeviceRegion() {
  auto* sdk = Instance();
  if (sdk == nullptr || !sdk->deviceRegionMechanism_) return {};
  return sdk->deviceRegionMechanism_->GetDeviceLocalization();
}

::Engine::Task<void> QKSDK::ShowConsent() {
  ::Engine::TaskSource<void> source;
  auto consent = Consent();
  if (Instance() == nullptr || !consent) {
    // Failure is reported through the returned task and not by throwing, so the caller has a
    // single place to handle errors.
    source.SetException(std::make_exception_ptr(::Engine::Exception("QKSDK :: ShowConsent :: there is no consent service")));
    return source.GetTask();
  }
  // The source is captured by value because the answer arrives after this method has returned and
  // its local variables are gone.
  consent->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics).Then([source](const auto& task) mutable {
    try {
      const auto& result = task.Result();
      // Turns an unsuccessful answer into an exception so that it takes the same path as a fault.
      // An error text of "timeout" gives "QKSDK :: ShowConsent :: timeout". Every path through the
      // callback completes the source, since a caller waiting on the task would otherwise wait
      // forever.
      if (!result.IsSuccess()) throw ::Engine::Exception("QKSDK :: ShowConsent :: " + result.Error().value_or(""));
      source.SetResult();
    } catch (...) {
      source.SetException(std::current_exception());
    }
  });
  return source.GetTask();
}

void QKSDK::TrackNoRewardedVideo(const std::string& placement) {
  auto* sdk = Instance();
  if (sdk == nullptr || !sdk->analyticsTracker_) return;
  // Recorded with the same call as a rewarded video that failed to show, so analytics receives
  // both cases as an ad failure for the placement.
  sdk->analyticsTracker_->TrackAdFail(AdType::rewarded, placement);
}

void QKSDK::ShowWifiSettings() {
  // The native calls can throw, for example when a class or method is not available. Opening the
  // settings is a convenience, so a failure is logged as a warning and the game goes on.
  try {
    auto activity = ::Platform::NativeClass::Get(::Platform::DevicePlugin::kActivityClass).CallStaticObject("get");
    auto intent = ::Platform::NativeClass::Get(::Platform::DevicePlugin::kIntentClass).New({std::string(kWifiSettingsAction)});
    activity->Call("startActivity", {intent});
  } catch (const std::exception& error) {
    ::Engine::Console::Warning(std::string("QKSDK :: ShowWifiSettings :: ") + error.what());
  }
}

}  // namespace Tallwick::Zestplay
