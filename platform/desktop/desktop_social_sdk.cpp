/*
 * Records each call through one RecordKeeper and simulates an initialisation that finishes later
 * on the main thread. Init moves the state from idle to initializing, and the posted completion
 * moves it on to initialized. The two flags have no lock, so Init and IsInitialized belong on the
 * main thread, where the completion writes them.
 */
#include "platform/desktop/desktop_social_sdk.h"

#include <mutex>

#include "engine/core/main_thread.h"
#include "platform/desktop/process_instance.h"
#include "platform/desktop/record_keeper.h"

namespace Platform {

// Held by shared_ptr so that a queued completion can watch it through a weak_ptr without keeping
// it alive.
struct DesktopSocialSdk::State {
  RecordKeeper records{"desktop social", kFileName};
  bool initializing = false;
  bool initialized = false;

  void Keep(std::string call, NativeArgs arguments = {}) { records.Keep(PluginRecord{std::move(call), std::move(arguments)}); }
};

namespace {

ProcessInstance<DesktopSocialSdk>& TheHolder() {
  static ProcessInstance<DesktopSocialSdk> holder;
  return holder;
}

}  // namespace

DesktopSocialSdk::DesktopSocialSdk() : state_(std::make_shared<State>()) {}
DesktopSocialSdk::~DesktopSocialSdk() { state_->records.Reset(); }

DesktopSocialSdk& DesktopSocialSdk::Instance() { return TheHolder().Get(); }

void DesktopSocialSdk::Reset() { TheHolder().Reset(); }

// Find may give null, and then there is nothing to flush.
void DesktopSocialSdk::Flush() {
  DesktopSocialSdk* sdk = TheHolder().Find();
  if (sdk != nullptr) sdk->state_->records.Flush();
}

std::vector<PluginRecord> DesktopSocialSdk::Records() { return state_->records.Records(); }

bool DesktopSocialSdk::IsInitialized() const { return state_->initialized; }

void DesktopSocialSdk::Init(const std::string& appId, const std::string& locale, std::function<void()> onComplete) {
  state_->Keep("Init", {appId, locale});
  // A repeated Init is recorded but goes no further: its onComplete is dropped, and only the first
  // one is called.
  if (state_->initializing || state_->initialized) return;
  state_->initializing = true;
  // The next frame's drain of the main-thread queue: one frame later, as the device SDK answers.
  Engine::PostToMainThread([weak = std::weak_ptr<State>(state_), onComplete = std::move(onComplete)] {
    // If the SDK was destroyed before the queue drained, the state is gone and onComplete is not
    // called. Otherwise the flags change first, so the callback already sees IsInitialized as
    // true.
    auto state = weak.lock();
    if (!state) return;
    state->initializing = false;
    state->initialized = true;
    if (onComplete) onComplete();
  });
}

void DesktopSocialSdk::SetDataProcessingOptions(const std::vector<std::string>& options) {
  state_->Keep("SetDataProcessingOptions", NativeArgs(options.begin(), options.end()));
}

void DesktopSocialSdk::SetAdvertiserTrackingEnabled(bool enabled) { state_->Keep("SetAdvertiserTrackingEnabled", {enabled}); }

void DesktopSocialSdk::LogAppEvent(const std::string& name) { state_->Keep("LogAppEvent", {name}); }

void DesktopSocialSdk::LogPurchase(double amount, const std::string& currency) {
  state_->Keep("LogPurchase", {amount, currency});
}

}  // namespace Platform
