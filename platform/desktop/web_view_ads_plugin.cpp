/*
 * Answers the static calls of three native ad classes on the desktop and sends ad events back to
 * their listeners. A show call records its arguments, lets the worker check the creative's file,
 * and continues on the main thread, where the ad becomes open and the overlay, if there is one,
 * draws it. Events from clicks and closes pass through the worker, then the main-thread queue, to
 * the listener registered for that format. One non-recursive mutex guards the shared state, so
 * each lock is released before calling a function that takes it again. Reset raises a generation
 * number, which makes shows and events already queued for the main thread drop out.
 */
#include "platform/desktop/web_view_ads_plugin.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"

namespace Platform {
namespace {

constexpr const char* kCallback = "OnAdEventReceived";
constexpr const char* kAssetPathKey = "$asset_path_0$";
// The display content is a one-member object; anything deeper is not ours.
constexpr std::size_t kMaxContentBytes = 64 * 1024;

// Everything below the mutex is read and written under it. An ad is in `open` from its drawing
// until CloseAd removes it, while `shown` grows until Reset.
struct PluginState {
  std::mutex mutex;
  std::unique_ptr<PluginWorker> worker;
  std::uint64_t generation = 0;
  std::map<WebViewAdKind, NativeListenerHandle> listeners;
  std::vector<WebViewAdView> open;
  std::vector<WebViewAdView> shown;
  std::vector<std::string> hostPages;
  // Set by the show call itself, before the creative is checked, and cleared only by UnloadBanner
  // and Reset. It can therefore name a banner that is hidden or never opened.
  std::string currentBanner;
  std::shared_ptr<WebViewAdOverlay> overlay;
};

PluginState& State() {
  static PluginState state;
  return state;
}

// The caller must hold the mutex. The worker is made on first need, and again after Reset has
// taken the old one away.
PluginWorker& WorkerLocked(PluginState& state) {
  if (!state.worker) state.worker = std::make_unique<PluginWorker>("web-view ads");
  return *state.worker;
}

// The event reaches the listener registered for the format when it is delivered: the interstitial's
// listener is handed over only after its show call.
void Emit(WebViewAdKind kind, std::string adId, std::string event, std::string data) {
  const std::uint64_t generation = [] {
    std::lock_guard lock(State().mutex);
    return State().generation;
  }();
  Engine::PostToMainThread([kind, generation, adId = std::move(adId), event = std::move(event), data = std::move(data)] {
    NativeListenerHandle listener;
    {
      std::lock_guard lock(State().mutex);
      // Reset ran after this event was queued, so it belongs to the earlier session and is
      // dropped.
      if (State().generation != generation) return;
      const auto found = State().listeners.find(kind);
      if (found == State().listeners.end()) return;
      listener = found->second;
    }
    // Called on a copy of the handle after the lock is released. Post queues once more, so the
    // handler runs later and may call back into the plug-in.
    listener.Post(kCallback, {adId, event, data});
  });
}

// From the plug-in's thread, as the device's web view answers.
void EmitFromWorker(WebViewAdKind kind, std::string adId, std::string event, std::string data = {}) {
  // The lock covers only the posting. Emit takes the same mutex itself, later, when the worker
  // runs the task.
  std::lock_guard lock(State().mutex);
  WorkerLocked(State()).Post([kind, adId = std::move(adId), event = std::move(event), data = std::move(data)] {
    Emit(kind, adId, event, data);
  });
}

std::string CreativePath(const std::string& content) {
  if (content.size() > kMaxContentBytes) return {};
  // With exceptions switched off, bad JSON gives a discarded value, which fails the object test
  // below.
  const auto parsed = nlohmann::json::parse(content, nullptr, false);
  if (!parsed.is_object()) return {};
  const auto found = parsed.find(kAssetPathKey);
  if (found == parsed.end() || !found->is_string()) return {};
  std::string path = found->get<std::string>();
  // The module hands local files as paths or file addresses.
  if (path.rfind("file://", 0) == 0) path.erase(0, 7);
  return path;
}

enum class CreativeKind { None, Image, Video };

// Judges by the extension alone and does not look at the contents. The error-code overload makes a
// missing or inaccessible file a None instead of an exception.
CreativeKind KindOf(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return CreativeKind::None;
  std::string extension = path.extension().string();
  // Lower-cases the extension so that ".PNG" matches too; the unsigned char parameter is needed
  // because std::tolower is undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return CreativeKind::Image;
  if (extension == ".mp4" || extension == ".webm" || extension == ".ogv") return CreativeKind::Video;
  return CreativeKind::None;
}

const char* HiddenEvent(WebViewAdKind kind) { return kind == WebViewAdKind::Rewarded ? "OnAdHidden" : "hidden"; }

// Declared ahead because Show needs it. True as the last argument suppresses the hidden event, for
// callers that report an event of their own.
bool CloseAd(const std::string& adId, bool rewardEarned, bool unload);

// Works in three steps: bookkeeping on the calling thread, the file check on the worker, and
// opening on the main thread. The caller gets no result; success or failure arrives as the "shown"
// event.
void Show(WebViewAdKind kind, const std::string& method, const NativeArgs& args) {
  NativeArgReader reader(method, args, 3);
  WebViewAdView view{kind, reader.TextOrEmpty(0), CreativePath(reader.TextOrEmpty(2)), false};
  const std::string hostPage = reader.TextOrEmpty(1);
  std::string overridden;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(State().mutex);
    auto& state = State();
    state.hostPages.push_back(hostPage);
    generation = state.generation;
    if (kind == WebViewAdKind::Banner) {
      // With "a" current, showing "b" makes "a" the overridden one; showing "a" again overrides
      // nothing.
      if (!state.currentBanner.empty() && state.currentBanner != view.adId) overridden = state.currentBanner;
      state.currentBanner = view.adId;
    }
  }
  // Must stay outside the block above, since CloseAd and EmitFromWorker both lock the mutex.
  if (!overridden.empty()) {
    // The device replaces the banner it shows; the one it replaced is told so and is gone.
    CloseAd(overridden, false, true);
    EmitFromWorker(WebViewAdKind::Banner, overridden, "override");
  }
  std::lock_guard lock(State().mutex);
  WorkerLocked(State()).Post([view, generation]() mutable {
    const CreativeKind creative = KindOf(view.creativePath);
    if (creative == CreativeKind::None) {
      Engine::Console::Warning("Desktop web-view ad " + view.adId + ": no image or video to show at \"" +
                               view.creativePath + "\"");
      // The ad never enters `open`, so no hidden event follows for it.
      Emit(view.kind, view.adId, "shown", "false");
      return;
    }
    view.isVideo = creative == CreativeKind::Video;
    Engine::PostToMainThread([view, generation] {
      std::shared_ptr<WebViewAdOverlay> overlay;
      {
        std::lock_guard lock(State().mutex);
        auto& state = State();
        // A Reset since the show call cancels the show before anything is recorded or drawn.
        if (state.generation != generation) return;
        state.open.push_back(view);
        state.shown.push_back(view);
        overlay = state.overlay;
      }
      // Runs without the lock, which leaves the overlay free to call the plug-in.
      if (overlay) overlay->Open(view);
      Emit(view.kind, view.adId, "shown", "true");
      // With an overlay the player closes the ad, and a banner stays until it is hidden, unloaded
      // or replaced; only a headless full-screen ad needs the timer.
      if (overlay || view.kind == WebViewAdKind::Banner) return;
      const double seconds =
          DesktopSettings::Number(WebViewAdsPlugin::kCloseAfterSetting, WebViewAdsPlugin::kDefaultCloseAfterSeconds);
      if (seconds < 0) return;
      std::lock_guard lock(State().mutex);
      // The worker just waits out the delay; the close itself runs on the main thread. If the ad
      // is no longer open by then, CloseAd finds nothing and sends no second event.
      WorkerLocked(State()).PostAfter(
          std::chrono::duration_cast<PluginWorker::Clock::duration>(std::chrono::duration<double>(seconds)),
          [adId = view.adId] { Engine::PostToMainThread([adId] { WebViewAdsPlugin::Close(adId, true); }); });
    });
  });
}

// Takes the ad off the screen and reports it: hidden, or unloaded for a banner let go.
bool CloseAd(const std::string& adId, bool rewardEarned, bool quiet) {
  std::shared_ptr<WebViewAdOverlay> overlay;
  std::optional<WebViewAdView> closed;
  {
    std::lock_guard lock(State().mutex);
    auto& open = State().open;
    const auto found = std::find_if(open.begin(), open.end(), [&](const auto& view) { return view.adId == adId; });
    // Being in `open` is what allows a close: of two competing calls the first erases the entry
    // and the second returns false without an event.
    if (found == open.end()) return false;
    closed = *found;
    open.erase(found);
    overlay = State().overlay;
  }
  if (overlay) {
    // Queued because the overlay belongs to the main thread; the captured pointer keeps it alive
    // even if Reset or SetOverlay drops it meanwhile.
    Engine::PostToMainThread([overlay, adId] { overlay->Close(adId); });
  }
  if (!quiet) {
    EmitFromWorker(closed->kind, adId, HiddenEvent(closed->kind),
                   closed->kind == WebViewAdKind::Rewarded ? (rewardEarned ? "true" : "false") : "");
  }
  return true;
}

NativeValue SetListener(WebViewAdKind kind, const NativeArgs& args) {
  NativeArgReader reader("SetAdEventListener", args, 1);
  // Throws before anything is stored, so a refused listener leaves the earlier one in place.
  auto listener = NativeListenerHandle::Require(reader.Raw(0), WebViewAdsPlugin::kListenerInterface, "SetAdEventListener");
  std::lock_guard lock(State().mutex);
  State().listeners[kind] = listener;
  return {};
}

// Leaves currentBanner set, so a later UnloadBanner still finds the id. A banner that is not open
// produces no event.
NativeValue HideBanner(const NativeArgs& args) {
  NativeArgReader reader("HideBanner", args, 0);
  std::string current;
  {
    std::lock_guard lock(State().mutex);
    current = State().currentBanner;
  }
  if (!current.empty()) CloseAd(current, false, false);
  return {};
}

NativeValue UnloadBanner(const NativeArgs& args) {
  NativeArgReader reader("UnloadBanner", args, 0);
  std::string current;
  {
    std::lock_guard lock(State().mutex);
    // Taking and clearing the id in one locked step means a second UnloadBanner finds it empty and
    // reports nothing.
    current = std::exchange(State().currentBanner, {});
  }
  if (current.empty()) return {};
  CloseAd(current, false, true);
  // Sent whether or not the banner was still open, since the result of CloseAd is not used.
  EmitFromWorker(WebViewAdKind::Banner, current, "unloaded");
  return {};
}

}  // namespace

// The small lambdas fix the format for the shared SetListener and Show; the classes become
// callable by name through NativeClass::Get or Find.
void WebViewAdsPlugin::Register() {
  NativeClass::Register({.name = kBannerClass,
                         .statics = {{"SetAdEventListener", [](const NativeArgs& a) { return SetListener(WebViewAdKind::Banner, a); }},
                                     {"ShowBanner",
                                      [](const NativeArgs& a) {
                                        Show(WebViewAdKind::Banner, "ShowBanner", a);
                                        return NativeValue{};
                                      }},
                                     {"HideBanner", HideBanner},
                                     {"UnloadBanner", UnloadBanner}}});
  NativeClass::Register(
      {.name = kInterstitialClass,
       .statics = {{"SetAdEventListener", [](const NativeArgs& a) { return SetListener(WebViewAdKind::Interstitial, a); }},
                   {"ShowInterstitial", [](const NativeArgs& a) {
                      Show(WebViewAdKind::Interstitial, "ShowInterstitial", a);
                      return NativeValue{};
                    }}}});
  NativeClass::Register(
      {.name = kRewardedClass,
       .statics = {{"SetAdEventListener", [](const NativeArgs& a) { return SetListener(WebViewAdKind::Rewarded, a); }},
                   {"ShowRewarded", [](const NativeArgs& a) {
                      Show(WebViewAdKind::Rewarded, "ShowRewarded", a);
                      return NativeValue{};
                    }}}});
}

// The worker and the overlay are moved into locals declared outside the locked block, so they are
// released after the mutex is. The worker's tasks take that mutex, so it should not be held while
// the worker goes away.
void WebViewAdsPlugin::Reset() {
  std::unique_ptr<PluginWorker> worker;
  std::shared_ptr<WebViewAdOverlay> overlay;
  {
    std::lock_guard lock(State().mutex);
    auto& state = State();
    worker = std::move(state.worker);
    overlay = std::move(state.overlay);
    ++state.generation;
    state.listeners.clear();
    state.open.clear();
    state.shown.clear();
    state.hostPages.clear();
    state.currentBanner.clear();
  }
}

void WebViewAdsPlugin::Flush() {
  PluginWorker* worker = nullptr;
  {
    std::lock_guard lock(State().mutex);
    worker = State().worker.get();
  }
  // Waits without the lock, because the tasks being waited for need it to finish.
  if (worker != nullptr) worker->Flush();
}

// Affects later shows only: ads already open are not handed to the new overlay. A null pointer
// makes the plug-in headless.
void WebViewAdsPlugin::SetOverlay(std::shared_ptr<WebViewAdOverlay> overlay) {
  std::lock_guard lock(State().mutex);
  State().overlay = std::move(overlay);
}

// Reports the tap and leaves the ad open.
bool WebViewAdsPlugin::Click(const std::string& adId) {
  std::optional<WebViewAdKind> kind;
  {
    std::lock_guard lock(State().mutex);
    for (const auto& view : State().open) {
      if (view.adId == adId) kind = view.kind;
    }
  }
  if (!kind) return false;
  EmitFromWorker(*kind, adId, "click");
  return true;
}

bool WebViewAdsPlugin::Close(const std::string& adId, bool rewardEarned) { return CloseAd(adId, rewardEarned, false); }

// Returns a copy taken under the lock, which later shows and closes do not change.
std::vector<WebViewAdView> WebViewAdsPlugin::Open() {
  std::lock_guard lock(State().mutex);
  return State().open;
}

std::vector<WebViewAdView> WebViewAdsPlugin::Shown() {
  std::lock_guard lock(State().mutex);
  return State().shown;
}

std::vector<std::string> WebViewAdsPlugin::HostPages() {
  std::lock_guard lock(State().mutex);
  return State().hostPages;
}

}  // namespace Platform
