/*
 * Applies the pacing and gating rules to advertisements before requests reach QKSDK. The asset is
 * parsed by the from_json functions, then overlaid with remote values when these are ready, at
 * once or through an event. Timers and flags live in one process-wide state behind State(), while
 * settings and the video entries live in the instance it owns. A rewarded request stores its
 * callbacks, listens to the SDK events and ends in the success or the failure handler, which drops
 * the listeners before telling the caller. Bindings hold raw pointers to the instance and its
 * entries, so teardown must unbind before destroying them.
 */
#include "sdk/ads/rules/ads_config.h"

#include <memory>

#include "engine/core/console.h"
#include "engine/resources/config_assets.h"
#include "game/duel/hud/info_message.h"
#include "game/foundation/analytics/ads_analytics.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/startup/bootstrap.h"
#include "sdk/ads/qksdk.h"
#include "sdk/ads/utils/invariant_number.h"

namespace {

using WallTime = AdsConfig::WallTime;

// The smallest time point stands for "no wait": a fresh state lets an interstitial pass the timer.
// lastTimeShown starts at the moment of construction instead, so the rewarded guard already counts
// from there.
struct RulesState {
  std::unique_ptr<AdsConfig> instance;
  WallTime nextInterstitialDateTime = WallTime::min();
  WallTime lastInterstitialShowTime = WallTime::min();
  bool isInterstitialShowedNow = false;
  bool wasFirstLunch = false;
  WallTime lastTimeShown = ::Engine::Clock::Now();
};

RulesState& State() {
  static RulesState state;
  return state;
}

WallTime Now() { return ::Engine::Clock::Now(); }

// Converts through double seconds to the clock's own tick, cutting off what is finer than a tick;
// 400.0f gives exactly 400 s.
std::chrono::system_clock::duration Seconds(float seconds) {
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

template <typename T>
void Read(const nlohmann::json& json, const char* name, T& field) {
  ::Engine::ConfigAssets::ReadField(json, name, field);
}

}  // namespace

void from_json(const nlohmann::json& json, AdsConfig::VideoAdConfig& config) {
  Read(json, "placement", config.placement);
  Read(json, "variant", config.variant);
  // The purpose may be written as its name or as the enumerator's integer value. An unknown value
  // only logs a warning and leaves the type as it was, TryCar for a new entry.
  if (auto it = json.find("type"); it != json.end()) {
    static constexpr std::pair<std::string_view, VideoAdEnum> kNames[] = {
        {"TryCar", VideoAdEnum::TryCar},           {"UpgradeEngine", VideoAdEnum::UpgradeEngine},
        {"UpgradeBoost", VideoAdEnum::UpgradeBoost}, {"UpgradeBonus", VideoAdEnum::UpgradeBonus},
        {"RewardMultiplier", VideoAdEnum::RewardMultiplier}, {"BuySkin", VideoAdEnum::BuySkin},
        {"InstantBoost", VideoAdEnum::InstantBoost}};
    bool known = false;
    for (const auto& [name, value] : kNames) {
      if ((it->is_string() && *it == name) || (it->is_number_integer() && *it == static_cast<int>(value))) {
        config.type = value;
        known = true;
      }
    }
    if (!known) ::Engine::Console::Warning(std::string(AdsConfig::kResource) + ": unknown rewarded-video type " + it->dump());
  }
}

void from_json(const nlohmann::json& json, AdsConfig& config) {
  Read(json, "interstitialPlacement", config.interstitialPlacement);
  Read(json, "showBanner", config.showBanner);
  Read(json, "showInterstitial", config.showInterstitial);
  Read(json, "timeBetweenInterstitial", config.timeBetweenInterstitial);
  Read(json, "showInterstitialsOnFirstSession", config.showInterstitialsOnFirstSession);
  Read(json, "showBannerOnFirstSession", config.showBannerOnFirstSession);
  Read(json, "rewardedVideoResetsInterstitialDelay", config.rewardedVideoResetsInterstitialDelay);
  Read(json, "VideoNotAvailableMessage", config.VideoNotAvailableMessage);
  Read(json, "VideoNotAvailableMessageDuration", config.VideoNotAvailableMessageDuration);
  if (auto it = json.find("videoAdsConfigs"); it != json.end()) {
    // The list is read last, so a value of the wrong kind loses only the videos; the fields above
    // are already set.
    if (!it->is_array()) {
      ::Engine::Console::Warning(std::string(AdsConfig::kResource) + ": videoAdsConfigs is not a list");
      return;
    }
    for (const auto& entry : *it) {
      if (!entry.is_object()) continue;
      // Filled in place at the end of the list, so keys missing from the entry keep the member
      // defaults.
      config.videoAdsConfigs.emplace_back();
      from_json(entry, config.videoAdsConfigs.back());
    }
  }
}

// ---- The asset and its remote values -------------------------------------------------------------

AdsConfig& AdsConfig::Instance() {
  auto& state = State();
  if (!state.instance) {
    // Init binds the instance's address to the remote event, so it must run on the stored heap
    // object and not on the loaded temporary.
    state.instance = std::make_unique<AdsConfig>(::Engine::ConfigAssets::Load<AdsConfig>(kResource));
    state.instance->Init();
  }
  return *state.instance;
}

void AdsConfig::Init() {
  if (!::Game::RemoteConfig::Service()) {
    ::Engine::Console::Warning("AdsConfig :: Init :: the framework has not started; the asset's values apply");
    return;
  }
  // Values that arrived before this point are taken here; the subscription below covers later
  // arrivals. Removing the binding before adding it keeps a repeated Init from subscribing twice.
  if (::Game::RemoteConfig::IsReady()) GetRemoteParameters({});
  ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &AdsConfig::GetRemoteParameters);
  ::Game::RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &AdsConfig::GetRemoteParameters);
  subscribed_ = true;
}

// The table argument is ignored: values are looked up by key in RemoteConfig, which is why Init
// can pass an empty one.
void AdsConfig::GetRemoteParameters(const ::Velmora::Firebase::RemoteConfigTable&) {
  using ::Game::RemoteConfig;
  if (auto text = RemoteConfig::GetRemoteValue("interstitial_freq_seconds")) {
    // Text that doesn't parse keeps the present interval; "90" makes it 90 seconds.
    if (auto seconds = Tallwick::Zestplay::Utils::ParseInt32(*text)) timeBetweenInterstitial = static_cast<float>(*seconds);
  }
  // Only the exact text "TRUE" switches a flag on. A missing key counts as empty text and switches
  // it off, even if the asset had it on.
  const auto flag = [](std::string_view key) { return RemoteConfig::GetRemoteValue(key).value_or("") == "TRUE"; };
  showBanner = flag("SHOW_BANNER");
  showInterstitial = flag("SHOW_INTERSTITIAL");
  showInterstitialsOnFirstSession = flag("interstitial_first_session");
  showBannerOnFirstSession = flag("banners_first_session");
  rewardedVideoResetsInterstitialDelay = flag("interstitial_freq_video_reset");
  // Restarts the wait with the interval just read: with 90 seconds, the next interstitial is due
  // 90 seconds from now.
  ResetInterstitialCounter();
}

// ---- Interstitials ---------------------------------------------------------------------------

bool AdsConfig::IsFirstSession() { return Bootstrap::SessionCount() == 1; }

void AdsConfig::ResetInterstitialCounter() { State().nextInterstitialDateTime = Now() + Seconds(timeBetweenInterstitial); }

void AdsConfig::ShowInterstitial() {
  // The one-shot skip is used up by the next call, whether or not the flags or the timer would
  // have let that call through.
  if (_ommitNextInterstitial) {
    _ommitNextInterstitial = false;
    return;
  }
  if (!showInterstitial || (IsFirstSession() && !showInterstitialsOnFirstSession)) return;
  if (Now() < State().nextInterstitialDateTime) return;
  ::Engine::Console::Error(kShowInterstitialLog);
  Tallwick::Zestplay::QKSDK::ShowInterstitial(interstitialPlacement);
  Tallwick::Zestplay::QKSDK::InterstitialDisplayEvent += &AdsConfig::OnInterstitialDisplayed;
  Tallwick::Zestplay::QKSDK::InterstitialCloseEvent += &AdsConfig::OnInterstitialClosed;
  // The wait runs from the request, not from the display or the close.
  ResetInterstitialCounter();
}

void AdsConfig::OnInterstitialDisplayed() {
  ::Engine::Console::Error(kInterstitialShownLog);
  // Removes itself once run, since each accepted request subscribes anew. The sound stays muted
  // until the close handler.
  State().isInterstitialShowedNow = true;
  Tallwick::Zestplay::QKSDK::InterstitialDisplayEvent -= &AdsConfig::OnInterstitialDisplayed;
  SoundsController::SetMuted(true);
}

void AdsConfig::OnInterstitialClosed() {
  // Records the time of closing, from which IsInterstitialJustShown counts.
  State().lastInterstitialShowTime = Now();
  State().isInterstitialShowedNow = false;
  Tallwick::Zestplay::QKSDK::InterstitialCloseEvent -= &AdsConfig::OnInterstitialClosed;
  SoundsController::SetMuted(false);
}

bool AdsConfig::WillInterstitialShowInMomentnt() {
  // Written without a subtraction: the timer starts at the smallest time point.
  return State().nextInterstitialDateTime < Now() + kInterstitialMoment;
}

// True for less than three seconds after a close: 2 s ago gives true, 3 s ago gives false. The
// initial smallest time point gives false.
bool AdsConfig::IsInterstitialJustShown() { return State().lastInterstitialShowTime > Now() - kInterstitialMoment; }

// ---- Banner ----------------------------------------------------------------------------------

void AdsConfig::ShowOrHideBanner(bool show) {
  // Both gates apply to hiding as well as to showing, so a blocked call doesn't reach the SDK.
  if (!showBanner) return;
  if (IsFirstSession() && !showBannerOnFirstSession) {
    ::Engine::Console::Info(kSkippingBannerLog);
    return;
  }
  if (show) {
    Tallwick::Zestplay::QKSDK::ShowBanner();
  } else {
    Tallwick::Zestplay::QKSDK::HideBanner();
  }
}

void AdsConfig::ShowBanner() { ShowOrHideBanner(true); }
void AdsConfig::HideBanner() { ShowOrHideBanner(false); }

// ---- Rewarded videos --------------------------------------------------------------------------

AdsConfig::VideoAdConfig* AdsConfig::Find(VideoAdEnum kind) {
  // The first entry of a kind wins over later duplicates. The pointer is valid only while the list
  // keeps its storage.
  for (auto& entry : videoAdsConfigs) {
    if (entry.type == kind) return &entry;
  }
  return nullptr;
}

bool AdsConfig::IsAvailable(VideoAdEnum kind) {
  auto* entry = Find(kind);
  return entry != nullptr && entry->IsAvailable();
}

void AdsConfig::ShowVideoAd(VideoAdEnum kind, Callback displayed, Callback success, Callback failed) {
  // Without an entry for this kind nothing happens and none of the three callbacks runs.
  if (auto* entry = Find(kind)) entry->Show(std::move(displayed), std::move(success), std::move(failed));
}

void AdsConfig::CacheAllAds() {
  for (auto& entry : videoAdsConfigs) entry.Cache();
}

bool AdsConfig::VideoAdConfig::IsAvailable() const { return Tallwick::Zestplay::QKSDK::IsRewardedReady(placement, false); }

void AdsConfig::VideoAdConfig::Cache() {
  // Variant "A" reads the key "VIDEO_VARIANT_A". When that value is missing, the placement becomes
  // empty, replacing the one from the asset.
  const std::string key = std::string(kVideoVariantPrefix) + variant;
  placement = ::Game::RemoteConfig::GetRemoteValue(key).value_or("");
  ::Engine::Console::Info("Rewarded video cached. Parameter: " + key + ", placement: " + placement);
}

void AdsConfig::VideoAdConfig::Show(Callback displayed, Callback success, Callback failed) {
  auto& state = State();
  // With the last accepted request at 10.0 s, one at 11.5 s is refused and one at 12.0 s passes. A
  // refused caller gets displayed and then failed before Show returns, and the guard isn't
  // extended.
  if (Now() < state.lastTimeShown + kRewardedGuard) {
    if (displayed) displayed();
    if (failed) failed();
    return;
  }
  ::Game::Analytics::AdsAnalytics::SendRewardedVideoStartedEvent(type);
  state.lastTimeShown = Now();
  // Callbacks and listeners are in place before the SDK is asked, so an event raised during that
  // call still finds them.
  onDisplayed_ = std::move(displayed);
  onSuccess_ = std::move(success);
  onFailed_ = std::move(failed);
  AddListeners();
  Tallwick::Zestplay::QKSDK::ShowRewarded(placement);
}

void AdsConfig::VideoAdConfig::AddListeners() {
  using Tallwick::Zestplay::QKSDK;
  // Drops the earlier set first, so that a second request on a pending entry doesn't handle each
  // event twice.
  if (listening_) RemoveListeners();
  QKSDK::VideoDisplayEvent += ::Engine::Bind(this, &VideoAdConfig::VideoDisplayed);
  QKSDK::VideoSuccessEvent += ::Engine::Bind(this, &VideoAdConfig::VideoWatchingSuccess);
  // Cancel and fail share one handler, so a player who cancels also gets the message and the
  // failed callback.
  QKSDK::VideoCancelEvent += ::Engine::Bind(this, &VideoAdConfig::VideoWatchingFailed);
  QKSDK::VideoFailEvent += ::Engine::Bind(this, &VideoAdConfig::VideoWatchingFailed);
  listening_ = true;
}

void AdsConfig::VideoAdConfig::RemoveListeners() {
  using Tallwick::Zestplay::QKSDK;
  QKSDK::VideoDisplayEvent -= ::Engine::Bind(this, &VideoAdConfig::VideoDisplayed);
  QKSDK::VideoSuccessEvent -= ::Engine::Bind(this, &VideoAdConfig::VideoWatchingSuccess);
  QKSDK::VideoCancelEvent -= ::Engine::Bind(this, &VideoAdConfig::VideoWatchingFailed);
  QKSDK::VideoFailEvent -= ::Engine::Bind(this, &VideoAdConfig::VideoWatchingFailed);
  listening_ = false;
}

void AdsConfig::VideoAdConfig::VideoDisplayed() {
  SoundsController::SetMuted(true);
  // Called without being moved out; it is kept until the video ends in success or failure.
  if (onDisplayed_) onDisplayed_();
}

void AdsConfig::VideoAdConfig::VideoWatchingSuccess() {
  SoundsController::SetMuted(false);
  ::Game::Analytics::AdsAnalytics::SendRewardedVideoCompletedEvent(type);
  AdsConfig& rules = AdsConfig::Instance();
  if (rules.rewardedVideoResetsInterstitialDelay) rules.ResetInterstitialCounter();
  // The skip is set after every success, whereas the timer restarts only if the rule asks for it.
  rules.OmmitNextInterstitial();
  // Moved to a local and called last, after the entry is cleaned up. If the callback ran earlier,
  // a new request made from it would lose its listeners and callbacks to this cleanup.
  Callback success = std::move(onSuccess_);
  RemoveListeners();
  onDisplayed_ = onFailed_ = nullptr;
  if (success) success();
}

void AdsConfig::VideoAdConfig::VideoWatchingFailed() {
  SoundsController::SetMuted(false);
  AdsConfig& rules = AdsConfig::Instance();
  // With no message object the text is skipped, but the cleanup and the failed callback still
  // follow.
  if (auto* message = ::Game::UI::InfoMessage::Instance()) {
    message->Show(rules.VideoNotAvailableMessage, rules.VideoNotAvailableMessageDuration);
  }
  Callback failed = std::move(onFailed_);
  RemoveListeners();
  onDisplayed_ = onSuccess_ = nullptr;
  if (failed) failed();
}

// ---- Process-wide state ---------------------------------------------------------------------

AdsConfig::WallTime AdsConfig::NextInterstitialDateTime() { return State().nextInterstitialDateTime; }
AdsConfig::WallTime AdsConfig::LastInterstitialShowTime() { return State().lastInterstitialShowTime; }
bool AdsConfig::IsInterstitialShowedNow() { return State().isInterstitialShowedNow; }
bool AdsConfig::WasFirstLunch() { return State().wasFirstLunch; }
void AdsConfig::SetWasFirstLunch(bool value) { State().wasFirstLunch = value; }
AdsConfig::WallTime AdsConfig::LastTimeShown() { return State().lastTimeShown; }
// Rewarded requests in the two seconds after this are refused by the guard in Show.
void AdsConfig::GameStarted() { State().lastTimeShown = Now(); }

void AdsConfig::ForgetPacing() {
  auto& state = State();
  // The timer no longer holds back the next interstitial; the session rule and the skip flag still
  // apply.
  state.nextInterstitialDateTime = WallTime::min();
  state.lastInterstitialShowTime = WallTime::min();
  state.wasFirstLunch = false;
}

void AdsConfig::ResetForNewProcess() {
  auto& state = State();
  if (state.instance) {
    // Pending entries and the remote subscription are unbound while the instance still exists,
    // because the assignment at the end destroys it.
    for (auto& entry : state.instance->videoAdsConfigs) {
      if (entry.IsPending()) entry.RemoveListeners();
    }
    if (state.instance->subscribed_) {
      ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(state.instance.get(), &AdsConfig::GetRemoteParameters);
    }
  }
  Tallwick::Zestplay::QKSDK::InterstitialDisplayEvent.Clear();
  Tallwick::Zestplay::QKSDK::InterstitialCloseEvent.Clear();
  // Destroys the instance, so references from Instance() become invalid; its next call loads the
  // asset again.
  state = RulesState{};
}
