#include "platform/desktop/advertising_id_plugin.h"

#include <memory>
#include <mutex>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/desktop_tracking_question.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"

namespace Platform {
namespace {

constexpr const char* kAnswer = "AdvertisingIdInfoReceived";

struct PluginState {
  std::mutex mutex;
  std::unique_ptr<PluginWorker> worker;
};

PluginState& State() {
  static PluginState state;
  return state;
}

NativeValue Fetch(const NativeArgs& args) {
  NativeArgReader reader("fetchAdvertisingIdInfo", args, 1);
  auto listener = NativeListenerHandle::Require(reader.Raw(0), AdvertisingIdPlugin::kListenerInterface,
                                                "fetchAdvertisingIdInfo");
  // Read on the calling thread: the data folder and the switch are what they are at the request.
  auto store = AdvertisingIdPlugin::Store(Engine::AppPaths::PersistentDataPath());
  const bool limited = AdvertisingIdPlugin::LimitAdTracking();
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.worker) state.worker = std::make_unique<PluginWorker>("advertising id");
  state.worker->Post([store, limited, listener] {
    const auto result = store.LoadOrCreate();
    Engine::Console::Info("Desktop advertising id: " + MaskIdentifier(result.identifier) +
                          (limited ? " (limit-ad-tracking on)" : ""));
    listener.Post(kAnswer, {limited, result.identifier, result.error});
  });
  return {};
}

}  // namespace

IdentifierFile AdvertisingIdPlugin::Store(const std::filesystem::path& dataFolder) {
  return IdentifierFile(dataFolder / kFileName, IdentifierFile::Format::Uuid);
}

bool AdvertisingIdPlugin::LimitAdTracking() {
  // The setting stands for the system's switch; without it the switch follows the player's answer
  // to the system's tracking question, and is off until then.
  if (!DesktopSettings::Value(kLimitTrackingSetting).is_null()) return DesktopSettings::Bool(kLimitTrackingSetting, false);
  return DesktopTrackingQuestion::Instance().LastAnswer() == TrackingAnswer::Refused;
}

void AdvertisingIdPlugin::Register() {
  // Its thread, listeners and records belong to the run that registered it.
  ::Engine::RunState::Add("Platform.AdvertisingIdPlugin", &AdvertisingIdPlugin::Reset);
  NativeClass::Register({.name = kClassName, .statics = {{"fetchAdvertisingIdInfo", Fetch}}});
}

void AdvertisingIdPlugin::Reset() {
  std::unique_ptr<PluginWorker> worker;
  {
    std::lock_guard lock(State().mutex);
    worker = std::move(State().worker);
  }
}

void AdvertisingIdPlugin::Flush() {
  PluginWorker* worker = nullptr;
  {
    std::lock_guard lock(State().mutex);
    worker = State().worker.get();
  }
  if (worker != nullptr) worker->Flush();
}

}  // namespace Platform
