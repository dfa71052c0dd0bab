/*
 * Answers a request for the advertising identifier in two steps: the call on the plug-in object
 * returns an empty value at once, and a worker thread loads the identifier and posts it to the
 * listener. A listener has to be set before determineAdvertisingInfo, or the call is only logged.
 * The object is reached through the registered getInstance; Reset releases it, and Flush waits on
 * its worker.
 */
#include "platform/desktop/native_advertisements_plugin.h"

#include <memory>
#include <mutex>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/plugin_instance.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"
#include "platform/native/native_object.h"

namespace Platform {
namespace {

constexpr const char* kAnswer = "onAdvertisingIdentifierStatusReceived";

class AdvertisementsObject final : public NativeObject {
 public:
  AdvertisementsObject() : NativeObject(NativeAdvertisementsPlugin::kClassName) {
    Define("setEngineProxyListener", [this](const NativeArgs& args) {
      NativeArgReader reader("setEngineProxyListener", args, 1);
      auto handle = NativeListenerHandle::Require(reader.Raw(0), NativeAdvertisementsPlugin::kListenerInterface,
                                                  "setEngineProxyListener");
      std::lock_guard lock(mutex_);
      listener_ = std::move(handle);
      return NativeValue{};
    });
    Define("determineAdvertisingInfo", [this](const NativeArgs& args) {
      NativeArgReader reader("determineAdvertisingInfo", args, 0);
      Determine();
      return NativeValue{};
    });
  }

  void Flush() { worker_.Flush(); }

 private:
  void Determine() {
    NativeListenerHandle listener;
    {
      std::lock_guard lock(mutex_);
      // Copied under the lock and used outside it. A listener set later does not take over this
      // request's answer.
      listener = listener_;
    }
    if (listener.Expired()) {
      Engine::Console::Warning("NativeAdvertisements.determineAdvertisingInfo without a listener: nothing answers");
      return;
    }
    // The path and the tracking switch are read on the calling thread; the file work is left to
    // the worker. The job captures copies, not the object itself.
    auto store = AdvertisingIdPlugin::Store(Engine::AppPaths::PersistentDataPath());
    const bool limited = AdvertisingIdPlugin::LimitAdTracking();
    worker_.Post([store, limited, listener] {
      const auto result = store.LoadOrCreate();
      Engine::Console::Info("Desktop advertisements module id: " + MaskIdentifier(result.identifier));
      // Posted whether or not loading succeeded; the listener tells the cases apart by the error
      // text.
      listener.Post(kAnswer, {result.identifier, result.error, limited});
    });
  }

  std::mutex mutex_;
  NativeListenerHandle listener_;
  // Declared last, so it is destroyed first, before the listener and the mutex.
  PluginWorker worker_{"advertisements"};
};

PluginInstance<AdvertisementsObject>& Instance() {
  static PluginInstance<AdvertisementsObject> instance;
  return instance;
}

NativeValue GetInstance(const NativeArgs& args) { return Instance().GetInstance(args); }

}  // namespace

void NativeAdvertisementsPlugin::Register() {
  // Its thread, listeners and records belong to the run that registered it.
  ::Engine::RunState::Add("Platform.NativeAdvertisementsPlugin", &NativeAdvertisementsPlugin::Reset);
  NativeClass::Register({.name = kClassName, .statics = {{"getInstance", GetInstance}}});
}

void NativeAdvertisementsPlugin::Reset() {
  // Dropped here, outside the holder's lock.
  auto instance = Instance().Release();
}

void NativeAdvertisementsPlugin::Flush() {
  auto instance = Instance().Current();
  if (instance) instance->Flush();
}

}  // namespace Platform
