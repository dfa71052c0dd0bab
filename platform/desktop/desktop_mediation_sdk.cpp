/*
 * Simulates an ad mediation service, with loads, shows, clicks, closes, rewards and paid
 * impressions driven by settings and timers. Public calls leave a record, check the flags in State
 * and pass their answers to the main thread, so events are not raised inside a load or show call.
 * Delays run on a worker thread and then hop to the main thread; impressions are the exception and
 * are raised on the worker. Full-screen ads go from a Show call through Present to Closed, using
 * the overlay if one is set and a timer otherwise. Init must finish before ads load, and rewarded
 * videos then reload by themselves.
 */
#include "platform/desktop/desktop_mediation_sdk.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <mutex>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/identifier_file.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/desktop/process_instance.h"
#include "platform/desktop/record_keeper.h"

namespace Platform {
namespace {

constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewarded = "rewarded";
constexpr const char* kBanner = "banner";

constexpr double kDefaultInitSeconds = 0.2;
constexpr double kDefaultLoadSeconds = 0.5;
constexpr double kDefaultRewardedRetrySeconds = 5.0;
constexpr double kDefaultRewardedSeconds = 5.0;
constexpr double kDefaultHeadlessCloseSeconds = 6.0;

double Revenue(std::string_view format) {
  if (format == kInterstitial) return 0.01;
  if (format == kRewarded) return 0.02;
  return 0.001;
}

// Key("rewarded", "fill") gives mediation.rewarded.fill, so each format has its own settings.
std::string Key(const char* format, const char* name) { return std::string("mediation.") + format + "." + name; }

// A negative time counts as no delay: -2 gives 0.0. Settings where a negative number has its own
// meaning are read with DesktopSettings::Number instead.
double SecondsSetting(const std::string& key, double fallback) {
  const double value = DesktopSettings::Number(key, fallback);
  return value < 0 ? 0.0 : value;
}

PluginWorker::Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<PluginWorker::Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// Must be owned by a shared_ptr, because deferred work takes weak_from_this and does nothing once
// the state is gone. No lock guards the fields: delayed work returns to the main thread before it
// changes them, so the public calls belong on that thread too.
struct DesktopMediationSdk::State : std::enable_shared_from_this<State> {
  Ads::MediationEvents events;
  RecordKeeper records{"desktop mediation", kFileName};
  std::unique_ptr<PluginWorker> worker;
  std::shared_ptr<MediationAdOverlay> overlay;

  bool initializing = false;
  bool initialized = false;
  bool interstitialLoading = false;
  bool interstitialReady = false;
  bool rewardedLoading = false;
  bool rewardedAvailable = false;
  bool bannerLoading = false;
  bool bannerLoaded = false;
  bool bannerVisible = false;
  // Set by the Show call before the ad appears, so a second Show in the same frame is refused.
  Fullscreen fullscreen = Fullscreen::None;
  // Number of the latest presented ad. Callbacks carry the number they were made for, so one from
  // ad 1 is ignored once ad 2 has been presented.
  std::uint64_t showId = 0;
  std::string placement;
  // Length of the rewarded video now or last shown; closing after at least this long earns the
  // reward.
  float rewardedSeconds = 0.0f;
  PluginWorker::Clock::time_point shownAt{};
  double lifetimeRevenue = 0.0;

  PluginWorker& Worker() {
    if (!worker) worker = std::make_unique<PluginWorker>("desktop mediation");
    return *worker;
  }

  void Keep(std::string call, NativeArgs arguments = {}) { records.Keep(PluginRecord{std::move(call), std::move(arguments)}); }

  // Runs `work` on the main thread at its next drain, unless the SDK was reset meanwhile.
  void OnMain(std::function<void(State&)> work) {
    Engine::PostToMainThread([weak = weak_from_this(), work = std::move(work)] {
      if (auto state = weak.lock()) work(*state);
    });
  }
  // The same after `seconds` of real time, timed on the SDK's own thread.
  void After(double seconds, std::function<void(State&)> work) {
    // Two hops: the worker keeps the time, then OnMain queues the work. The real delay is
    // therefore the given seconds plus the wait for the next drain.
    Worker().PostAfter(Seconds(seconds), [weak = weak_from_this(), work = std::move(work)] {
      if (auto state = weak.lock()) state->OnMain(work);
    });
  }

  bool Fill(const char* format) const { return DesktopSettings::Bool(Key(format, "fill"), true); }
  bool FailShow(const char* format) const { return DesktopSettings::Bool(Key(format, "failShow"), false); }
  double LoadSeconds(const char* format) const { return SecondsSetting(Key(format, "loadSeconds"), kDefaultLoadSeconds); }

  // The list is read afresh at every check. A setting that is not a list caps nothing, entries
  // that are not text are skipped, and the name must match exactly.
  static bool Capped(const std::string& placement) {
    const auto list = DesktopSettings::Value("mediation.cappedPlacements");
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const auto& name) { return name.is_string() && name == placement; });
  }

  // The SDK's report of one paid impression, raised from its own thread.
  void Impress(const char* format, const std::string& where) {
    const double revenue = DesktopSettings::Number(Key(format, "revenue"), Revenue(format));
    Ads::MediationImpression impression;
    impression.adNetwork = kAdNetwork;
    impression.adUnit = std::string_view(format) == kRewarded ? "rewarded_video" : format;
    impression.instanceName = std::string("Desktop test ") + format;
    // A negative revenue setting stands for an impression the network reports without one.
    if (revenue >= 0) {
      impression.revenue = revenue;
      // Added before allData is built, so the reported total includes this impression: 0.01 for an
      // interstitial and then 0.02 for a rewarded video reports 0.03 with the second.
      lifetimeRevenue += revenue;
    }
    impression.allData = {{"auctionId", IdentifierFile::Generate(IdentifierFile::Format::Hex32)},
                          {"adUnit", impression.adUnit},
                          {"country", "US"},
                          {"ab", "A"},
                          {"segmentName", ""},
                          {"placement", where},
                          {"adNetwork", impression.adNetwork},
                          {"instanceName", impression.instanceName},
                          {"instanceId", "0"},
                          {"precision", "ESTIMATED"},
                          {"lifetimeRevenue", lifetimeRevenue}};
    // The key is left out when there is no revenue, while a revenue of zero is still reported as
    // 0.
    if (impression.revenue) impression.allData["revenue"] = *impression.revenue;
    Worker().Post([weak = weak_from_this(), impression = std::move(impression)] {
      if (auto state = weak.lock()) state->events.ImpressionDataReady.Raise(impression);
    });
  }

  void LoadRewarded() {
    // These guards let Init, Closed, a failed show and the retry timer all call this freely: a
    // load under way or a waiting video makes the call do nothing.
    if (rewardedLoading || rewardedAvailable || !initialized) return;
    rewardedLoading = true;
    After(LoadSeconds(kRewarded), [](State& state) {
      state.rewardedLoading = false;
      if (!state.Fill(kRewarded)) {
        // Without fill the load repeats until one succeeds. With the default times that is a try
        // about every 5.5 seconds, 5 of waiting and 0.5 of loading. No event is raised, since
        // availability has not changed.
        state.After(SecondsSetting(Key(kRewarded, "retrySeconds"), kDefaultRewardedRetrySeconds),
                    [](State& again) { again.LoadRewarded(); });
        return;
      }
      state.rewardedAvailable = true;
      state.events.RewardedAvailabilityChanged.Raise(true);
    });
  }

  void Present(Fullscreen kind) {
    fullscreen = kind;
    // A new number makes callbacks of earlier ads stale before this one can be clicked or closed.
    const std::uint64_t id = ++showId;
    shownAt = PluginWorker::Clock::now();
    if (overlay) {
      MediationAdOverlay::FullscreenCallbacks callbacks{
          [weak = weak_from_this(), id] {
            if (auto state = weak.lock()) state->Clicked(id);
          },
          [weak = weak_from_this(), id](bool completed) {
            if (auto state = weak.lock()) state->Closed(id, completed);
          }};
      if (kind == Fullscreen::Rewarded) {
        overlay->ShowRewarded(rewardedSeconds, std::move(callbacks));
      } else {
        overlay->ShowInterstitial(std::move(callbacks));
      }
      return;
    }
    const double closeAfter = SecondsSetting("mediation.headlessCloseSeconds", kDefaultHeadlessCloseSeconds);
    // With no overlay a timer plays the user. The default close at 6 seconds completes a 5-second
    // video, while a close set to 3 seconds does not and earns no reward.
    const bool completed = kind != Fullscreen::Rewarded || closeAfter >= rewardedSeconds;
    After(closeAfter, [id, completed](State& state) { state.Closed(id, completed); });
  }

  void Clicked(std::uint64_t id) {
    if (id != showId || fullscreen == Fullscreen::None) return;
    Keep("click", {fullscreen == Fullscreen::Rewarded ? std::string(kRewarded) : std::string(kInterstitial)});
    // A click on a rewarded video is recorded but raises no event.
    if (fullscreen == Fullscreen::Interstitial) events.InterstitialClicked.Raise();
  }

  void Closed(std::uint64_t id, bool completed) {
    if (id != showId || fullscreen == Fullscreen::None) return;
    // The kind is taken and the screen marked free before anything else is called. A second close
    // that arrives from the overlay or a handler then stops at the check above, and a handler can
    // show the next ad.
    const Fullscreen kind = std::exchange(fullscreen, Fullscreen::None);
    if (overlay) overlay->CloseFullscreen();
    if (kind == Fullscreen::Interstitial) {
      events.InterstitialClosed.Raise();
      return;
    }
    const double rewardAfter = DesktopSettings::Number(Key(kRewarded, "rewardAfterCloseSeconds"), -1.0);
    // Copied because a handler below may start another show, which overwrites the placement.
    const std::string where = placement;
    // By default the setting is -1 and the reward comes before the ended and closed events. With 2
    // it comes about two seconds after them, which lets a game be tried against late rewards. An
    // unfinished video raises both events but no reward.
    if (completed && rewardAfter < 0) events.RewardedRewarded.Raise(where);
    events.RewardedEnded.Raise();
    events.RewardedClosed.Raise();
    if (completed && rewardAfter >= 0) {
      After(rewardAfter, [where](State& state) { state.events.RewardedRewarded.Raise(where); });
    }
    LoadRewarded();
  }

  // Showing a visible banner again does nothing, so one impression is counted for each time it
  // appears; hiding and showing it counts another.
  void ShowBannerNow() {
    if (bannerVisible) return;
    bannerVisible = true;
    if (overlay) {
      overlay->ShowBanner([weak = weak_from_this()] {
        if (auto state = weak.lock()) state->BannerClick();
      });
    }
    Impress(kBanner, {});
  }
  void HideBannerNow() {
    if (!bannerVisible) return;
    bannerVisible = false;
    if (overlay) overlay->HideBanner();
  }
  void BannerClick() {
    if (!bannerVisible) return;
    Keep("click", {std::string(kBanner)});
    events.BannerClicked.Raise();
  }
};

namespace {

ProcessInstance<DesktopMediationSdk>& TheHolder() {
  static ProcessInstance<DesktopMediationSdk> holder;
  return holder;
}

}  // namespace

DesktopMediationSdk::DesktopMediationSdk() : state_(std::make_shared<State>()) {}

DesktopMediationSdk::~DesktopMediationSdk() {
  // Calls the overlay directly and not through Closed, so taking the SDK down raises no close or
  // reward events.
  if (state_->overlay) {
    state_->overlay->CloseFullscreen();
    state_->overlay->HideBanner();
  }
  // The thread goes first: nothing may be running on it when the state goes.
  state_->worker.reset();
  state_->records.Reset();
}

DesktopMediationSdk& DesktopMediationSdk::Instance() { return TheHolder().Get(); }

void DesktopMediationSdk::Reset() { TheHolder().Reset(); }

void DesktopMediationSdk::Flush() {
  DesktopMediationSdk* sdk = TheHolder().Find();
  // Flushing must not bring the SDK to life, so it looks for an instance and returns if there is
  // none.
  if (sdk == nullptr) return;
  sdk->state_->records.Flush();
  if (sdk->state_->worker) sdk->state_->worker->Flush();
}

// Creates the SDK if there is none yet. The overlay is kept in its state, so a newly made SDK
// starts without one and closes its ads by timer.
void DesktopMediationSdk::SetOverlay(std::shared_ptr<MediationAdOverlay> overlay) {
  Instance().state_->overlay = std::move(overlay);
}

std::vector<PluginRecord> DesktopMediationSdk::Records() { return state_->records.Records(); }

DesktopMediationSdk::Fullscreen DesktopMediationSdk::OnScreen() const { return state_->fullscreen; }
bool DesktopMediationSdk::BannerOnScreen() const { return state_->bannerVisible; }

bool DesktopMediationSdk::ClickFullscreen() {
  if (state_->fullscreen == Fullscreen::None) return false;
  state_->Clicked(state_->showId);
  return true;
}

bool DesktopMediationSdk::CloseFullscreen() {
  if (state_->fullscreen == Fullscreen::None) return false;
  const auto elapsed = std::chrono::duration<double>(PluginWorker::Clock::now() - state_->shownAt).count();
  // Closing a 5-second video after 4 seconds counts as unfinished. For an interstitial the result
  // has no effect, since Closed ignores it.
  state_->Closed(state_->showId, elapsed >= state_->rewardedSeconds);
  return true;
}

bool DesktopMediationSdk::ClickBanner() {
  if (!state_->bannerVisible) return false;
  state_->BannerClick();
  return true;
}

Ads::MediationEvents& DesktopMediationSdk::Events() { return state_->events; }

void DesktopMediationSdk::Init(const std::string& appKey) {
  // The application key is a credential of the game: the record keeps only enough to tell two apart.
  state_->Keep("Init", {MaskIdentifier(appKey)});
  // A second Init is recorded but starts no second timer and raises no second completion event.
  if (state_->initializing || state_->initialized) return;
  state_->initializing = true;
  state_->After(SecondsSetting("mediation.initSeconds", kDefaultInitSeconds), [](State& state) {
    state.initializing = false;
    // Set before the event, so a handler can load an interstitial at once; LoadRewarded below also
    // refuses to run without it.
    state.initialized = true;
    state.events.InitializationCompleted.Raise();
    state.LoadRewarded();
  });
}

void DesktopMediationSdk::SetUserId(const std::string& userId) { state_->Keep("SetUserId", {userId}); }
void DesktopMediationSdk::SetConsent(bool consent) { state_->Keep("SetConsent", {consent}); }
void DesktopMediationSdk::SetMetaData(const std::string& key, const std::string& value) {
  state_->Keep("SetMetaData", {key, value});
}

void DesktopMediationSdk::SetSegment(const Ads::MediationSegment& segment) {
  NativeArgs arguments;
  for (const auto& [name, value] : segment.customParameters) arguments.emplace_back(name + "=" + value);
  state_->Keep("SetSegment", std::move(arguments));
  // The segment name reported back is fixed and does not depend on the parameters given.
  state_->OnMain([](State& state) { state.events.SegmentReceived.Raise("desktop"); });
}

void DesktopMediationSdk::SetClientSideCallbacks(bool enabled) { state_->Keep("SetClientSideCallbacks", {enabled}); }
void DesktopMediationSdk::ShouldTrackNetworkState(bool track) { state_->Keep("ShouldTrackNetworkState", {track}); }
void DesktopMediationSdk::OnApplicationPause(bool paused) { state_->Keep("OnApplicationPause", {paused}); }

void DesktopMediationSdk::SetAudienceDataProcessingOptions(const std::vector<std::string>& options) {
  NativeArgs arguments(options.begin(), options.end());
  state_->Keep("SetAudienceDataProcessingOptions", std::move(arguments));
}

bool DesktopMediationSdk::IsInterstitialReady() { return state_->interstitialReady; }

bool DesktopMediationSdk::IsInterstitialPlacementCapped(const std::string& placement) { return State::Capped(placement); }

void DesktopMediationSdk::LoadInterstitial() {
  state_->Keep("LoadInterstitial");
  if (!state_->initialized) {
    state_->OnMain([](State& state) { state.events.InterstitialLoadFailed.Raise("The SDK has not finished starting"); });
    return;
  }
  // An ad already waiting is announced again instead of being loaded anew.
  if (state_->interstitialReady) {
    state_->OnMain([](State& state) { state.events.InterstitialReady.Raise(); });
    return;
  }
  // The load under way answers for this call too, so two quick calls give one event.
  if (state_->interstitialLoading) return;
  state_->interstitialLoading = true;
  state_->After(state_->LoadSeconds(kInterstitial), [](State& state) {
    state.interstitialLoading = false;
    if (!state.Fill(kInterstitial)) {
      state.events.InterstitialLoadFailed.Raise("No fill");
      return;
    }
    state.interstitialReady = true;
    state.events.InterstitialReady.Raise();
  });
}

void DesktopMediationSdk::ShowInterstitial(const std::string& placement) {
  state_->Keep("ShowInterstitial", {placement});
  std::string refusal;
  // The first reason that applies is the one reported. A refused show leaves a ready ad ready, so
  // it can be tried again later.
  if (state_->fullscreen != Fullscreen::None) refusal = "Another ad is on screen";
  else if (!state_->interstitialReady) refusal = "No interstitial is ready";
  else if (State::Capped(placement)) refusal = "The placement is capped";
  if (!refusal.empty()) {
    state_->OnMain([refusal](State& state) { state.events.InterstitialShowFailed.Raise(refusal); });
    return;
  }
  // Cleared before the failure check, so a failed show uses up the ad and LoadInterstitial is
  // needed again.
  state_->interstitialReady = false;
  if (state_->FailShow(kInterstitial)) {
    state_->OnMain([](State& state) { state.events.InterstitialShowFailed.Raise("Show failed"); });
    return;
  }
  state_->placement = placement;
  state_->fullscreen = Fullscreen::Interstitial;
  state_->OnMain([placement](State& state) {
    state.events.InterstitialOpened.Raise();
    // A handler of the opened event may have closed the ad already; presenting it then would put a
    // closed ad on screen and count an impression for it.
    if (state.fullscreen != Fullscreen::Interstitial) return;
    state.Present(Fullscreen::Interstitial);
    state.events.InterstitialShowSucceeded.Raise();
    state.Impress(kInterstitial, placement);
  });
}

bool DesktopMediationSdk::IsRewardedVideoAvailable() { return state_->rewardedAvailable; }

bool DesktopMediationSdk::IsRewardedVideoPlacementCapped(const std::string& placement) { return State::Capped(placement); }

void DesktopMediationSdk::ShowRewardedVideo(const std::string& placement) {
  state_->Keep("ShowRewardedVideo", {placement});
  std::string refusal;
  if (state_->fullscreen != Fullscreen::None) refusal = "Another ad is on screen";
  else if (!state_->rewardedAvailable) refusal = "No rewarded video is available";
  else if (State::Capped(placement)) refusal = "The placement is capped";
  if (!refusal.empty()) {
    state_->OnMain([refusal](State& state) { state.events.RewardedShowFailed.Raise(refusal); });
    return;
  }
  // From here the video is spent. A failed show starts the next load itself, and a shown one
  // leaves that to Closed.
  state_->rewardedAvailable = false;
  if (state_->FailShow(kRewarded)) {
    state_->OnMain([](State& state) {
      state.events.RewardedAvailabilityChanged.Raise(false);
      state.events.RewardedShowFailed.Raise("Show failed");
      state.LoadRewarded();
    });
    return;
  }
  state_->placement = placement;
  // The length is fixed at the time of the show, because both the overlay and the completion
  // checks use it and must agree.
  state_->rewardedSeconds = static_cast<float>(SecondsSetting(Key(kRewarded, "seconds"), kDefaultRewardedSeconds));
  state_->fullscreen = Fullscreen::Rewarded;
  state_->OnMain([placement](State& state) {
    // Availability drops before the opened event, so a listener that follows the events sees the
    // video as used before it starts.
    state.events.RewardedAvailabilityChanged.Raise(false);
    state.events.RewardedOpened.Raise();
    if (state.fullscreen != Fullscreen::Rewarded) return;
    state.Present(Fullscreen::Rewarded);
    state.events.RewardedStarted.Raise();
    state.Impress(kRewarded, placement);
  });
}

// Size and position are ignored; the record holds the fixed words smart and bottom.
void DesktopMediationSdk::LoadBanner(Ads::BannerSize, Ads::BannerPosition) {
  state_->Keep("LoadBanner", {std::string("smart"), std::string("bottom")});
  if (state_->bannerLoading) return;
  state_->bannerLoading = true;
  // While a new load runs DisplayBanner does nothing, but a banner already on screen stays there.
  state_->bannerLoaded = false;
  state_->After(state_->LoadSeconds(kBanner), [](State& state) {
    state.bannerLoading = false;
    // Start-up is checked when the load ends, not when it is asked for. With the default times a
    // banner requested right after Init still succeeds, as start-up takes 0.2 seconds and the load
    // 0.5.
    if (!state.initialized || !state.Fill(kBanner)) {
      state.events.BannerLoadFailed.Raise(state.initialized ? "No fill" : "The SDK has not finished starting");
      return;
    }
    state.bannerLoaded = true;
    // A loaded banner goes on screen at once, as on a device; the caller hides it when unwanted.
    state.ShowBannerNow();
    // Raised after the banner is shown, so a handler that calls HideBanner finds it visible and
    // can take it down.
    state.events.BannerLoaded.Raise();
  });
}

void DesktopMediationSdk::DisplayBanner() {
  state_->Keep("DisplayBanner");
  // Before a load has finished this has no effect and raises no event.
  if (state_->bannerLoaded) state_->ShowBannerNow();
}

void DesktopMediationSdk::HideBanner() {
  state_->Keep("HideBanner");
  // The banner stays loaded, so DisplayBanner can bring it back without a new load.
  state_->HideBannerNow();
}

void DesktopMediationSdk::DestroyBanner() {
  state_->Keep("DestroyBanner");
  state_->HideBannerNow();
  // Unlike HideBanner this drops the loaded banner, so DisplayBanner needs a new LoadBanner first.
  state_->bannerLoaded = false;
}

void DesktopMediationSdk::AdQualityInitialize(const std::string& appKey) {
  state_->Keep("AdQualityInitialize", {MaskIdentifier(appKey)});
}

void DesktopMediationSdk::AdQualitySetUserConsent(bool consent) { state_->Keep("AdQualitySetUserConsent", {consent}); }

void DesktopMediationSdk::ValidateIntegration() {
  state_->Keep("ValidateIntegration");
  Engine::Console::Info(std::string(kName) + ": the desktop test ads need no integration; every format is served");
}

}  // namespace Platform
