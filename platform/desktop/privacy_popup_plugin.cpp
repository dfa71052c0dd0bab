/*
 * Simulates the native privacy popup behind two static calls that share one mutex-guarded state.
 * Show opens the popup, then either hands its texts to the installed overlay or, without one,
 * schedules an automatic accept on a worker thread. The overlay's button, the timer and Accept all
 * end in Close, which marks the popup closed, posts the clean-up to the main thread and then sends
 * the closed message to the receiver object. Reset forgets the popup and drops the overlay, so
 * SetOverlay has to be called again after it.
 */
#include "platform/desktop/privacy_popup_plugin.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/run_state.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/native/native_class.h"

namespace Platform {
namespace {

constexpr const char* kNever = "never";

struct PopupState {
  std::mutex mutex;
  bool pauseWhenShown = false;
  bool open = false;
  // Remembers that this popup asked for the pause, so a Configure call while it is open can't
  // change whether Close resumes the application.
  bool pausedApplication = false;
  // Numbers the popups so that a late accept can't close the wrong one: if popup 1 was closed
  // through Accept and popup 2 is open, the timer of popup 1 still passes 1 and Close refuses it.
  // Reset leaves the count running, which keeps accepts from before it stale as well.
  std::uint64_t generation = 0;
  int showRequests = 0;
  std::vector<PrivacyPopupTexts> shown;
  std::shared_ptr<PrivacyPopupOverlay> overlay;
  std::unique_ptr<PluginWorker> worker;

  // Callers hold the mutex. The thread starts with the first timed accept, so a popup with an
  // overlay or one that waits for ever needs none.
  PluginWorker& Worker() {
    if (!worker) worker = std::make_unique<PluginWorker>("privacy popup");
    return *worker;
  }
};

PopupState& State() {
  static PopupState state;
  return state;
}

// Seconds until the headless popup accepts, or none for a popup that waits for ever.
std::optional<double> AcceptDelay() {
  const auto value = DesktopSettings::Value(PrivacyPopupPlugin::kAcceptAfterSetting);
  if (value.is_null()) return PrivacyPopupPlugin::kDefaultAcceptAfterSeconds;
  if (value.is_string() && value.get<std::string>() == kNever) return std::nullopt;
  if (value.is_number()) {
    const double seconds = value.get<double>();
    // With -1 the popup waits for ever; with 0 it is accepted as soon as the worker gets to it.
    if (seconds < 0) return std::nullopt;
    return seconds;
  }
  Engine::Console::Warning(std::string("Desktop plug-in setting ") + PrivacyPopupPlugin::kAcceptAfterSetting +
                           " should be seconds or \"never\"; using the default");
  return PrivacyPopupPlugin::kDefaultAcceptAfterSeconds;
}

void SetApplicationPaused(bool paused) {
  if (Engine::World::TryCurrent() != nullptr) Engine::Application::SetPaused(paused);
}

// Closes the modal of `generation` (any open one when none is given). Safe from any thread.
bool Close(std::optional<std::uint64_t> generation) {
  auto& state = State();
  bool unpause = false;
  std::shared_ptr<PrivacyPopupOverlay> overlay;
  {
    std::lock_guard lock(state.mutex);
    if (!state.open || (generation && *generation != state.generation)) return false;
    state.open = false;
    unpause = state.pausedApplication;
    state.pausedApplication = false;
    // The copy keeps the overlay alive until the posted task has run, even if Reset drops it
    // first.
    overlay = state.overlay;
  }
  // One queue carries both, so the application has resumed when the views hear the answer.
  Engine::PostToMainThread([unpause, overlay] {
    if (overlay) overlay->Close();
    if (unpause) SetApplicationPaused(false);
  });
  Engine::SendMessage(PrivacyPopupPlugin::kReceiverObject, PrivacyPopupPlugin::kClosedMessage, "");
  return true;
}

NativeValue Configure(const NativeArgs& args) {
  NativeArgReader reader("ConfigureTosAndPrivacyPolicyPopup", args, 1);
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.pauseWhenShown = reader.Get<bool>(0);
  return {};
}

NativeValue Show(const NativeArgs& args) {
  NativeArgReader reader("ShowTosAndPrivacyPolicyPopup", args, 8);
  // Filled by position: arguments 0 to 7 go to the struct's members in declaration order, so
  // reordering those members would swap texts without a compile error.
  PrivacyPopupTexts texts{reader.TextOrEmpty(0), reader.TextOrEmpty(1), reader.TextOrEmpty(2),
                          reader.TextOrEmpty(3), reader.TextOrEmpty(4), reader.TextOrEmpty(5),
                          reader.TextOrEmpty(6), reader.TextOrEmpty(7)};
  auto& state = State();
  std::uint64_t generation = 0;
  bool pause = false;
  std::shared_ptr<PrivacyPopupOverlay> overlay;
  {
    std::lock_guard lock(state.mutex);
    ++state.showRequests;
    // A repeated request is counted but not added to the shown list, and its texts are dropped.
    if (state.open) {
      Engine::Console::Info("Privacy popup already open: the new request waits for the same answer");
      return {};
    }
    state.open = true;
    generation = ++state.generation;
    state.shown.push_back(texts);
    pause = state.pauseWhenShown;
    state.pausedApplication = pause;
    overlay = state.overlay;
  }
  if (pause) SetApplicationPaused(true);
  if (overlay) {
    // Called with the mutex released, since an accept that came from inside Open would lock it
    // again in Close.
    overlay->Open(texts, [generation] { Close(generation); });
    return {};
  }
  if (const auto delay = AcceptDelay()) {
    // Holding the mutex while posting can't deadlock with a running accept, because the worker
    // releases its own lock before it runs work.
    std::lock_guard lock(state.mutex);
    state.Worker().PostAfter(std::chrono::duration_cast<PluginWorker::Clock::duration>(
                                 std::chrono::duration<double>(*delay)),
                             [generation] { Close(generation); });
  }
  return {};
}

}  // namespace

void PrivacyPopupPlugin::Register() {
  // Its thread, listeners and records belong to the run that registered it.
  ::Engine::RunState::Add("Platform.PrivacyPopupPlugin", &PrivacyPopupPlugin::Reset);
  NativeClass::Register({.name = kClassName,
                         .statics = {{"ConfigureTosAndPrivacyPolicyPopup", Configure},
                                     {"ShowTosAndPrivacyPolicyPopup", Show}}});
}

void PrivacyPopupPlugin::Reset() {
  auto& state = State();
  std::unique_ptr<PluginWorker> worker;
  {
    std::lock_guard lock(state.mutex);
    worker = std::move(state.worker);
    state.pauseWhenShown = false;
    state.open = false;
    state.pausedApplication = false;
    state.showRequests = 0;
    state.shown.clear();
    state.overlay.reset();
  }
  // Joined outside the lock: a delayed accept that is running takes it.
  worker.reset();
}

void PrivacyPopupPlugin::SetOverlay(std::shared_ptr<PrivacyPopupOverlay> overlay) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.overlay = std::move(overlay);
}

bool PrivacyPopupPlugin::Accept() { return Close(std::nullopt); }

bool PrivacyPopupPlugin::IsOpen() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.open;
}

std::vector<PrivacyPopupTexts> PrivacyPopupPlugin::Shown() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.shown;
}

int PrivacyPopupPlugin::ShowRequests() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.showRequests;
}

bool PrivacyPopupPlugin::PausesApplication() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.pauseWhenShown;
}

}  // namespace Platform
