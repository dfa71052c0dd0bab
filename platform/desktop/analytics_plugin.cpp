/*
 * Answers the analytics calls of the desktop build by turning them into records and by handing out
 * a stored identifier. The static calls read their arguments and pass a record to one shared
 * keeper. The instance object holds the listener and loads the identifier in a job posted to that
 * same keeper, so its caller does not wait for the disk. Register makes the class callable and
 * also enters Reset in the run state, which resets the keeper and releases the instance.
 */
#include "platform/desktop/analytics_plugin.h"

#include <memory>
#include <mutex>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "platform/desktop/bundle_object.h"
#include "platform/desktop/identifier_file.h"
#include "platform/desktop/plugin_instance.h"
#include "platform/desktop/record_keeper.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"
#include "platform/native/native_object.h"

namespace Platform {
namespace {

constexpr const char* kAnswer = "AppInstanceIdReceived";

// The static is built once, on first use, even when two threads arrive together.
RecordKeeper& Keeper() {
  static RecordKeeper keeper("analytics", AnalyticsPlugin::kFileName);
  return keeper;
}

class AnalyticsObject final : public NativeObject {
 public:
  AnalyticsObject() : NativeObject(AnalyticsPlugin::kClassName) {
    Define("setEngineProxyListener", [this](const NativeArgs& args) {
      NativeArgReader reader("setEngineProxyListener", args, 1);
      auto handle =
          NativeListenerHandle::Require(reader.Raw(0), AnalyticsPlugin::kListenerInterface, "setEngineProxyListener");
      std::lock_guard lock(mutex_);
      listener_ = std::move(handle);
      return NativeValue{};
    });
    Define("getAppInstanceId", [this](const NativeArgs& args) {
      NativeArgReader reader("getAppInstanceId", args, 0);
      GetAppInstanceId();
      return NativeValue{};
    });
  }

 private:
  void GetAppInstanceId() {
    // The handle is copied under the lock and used after the lock is let go, so
    // setEngineProxyListener on another thread is not held up by the work below and cannot change
    // the listener of an answer already asked for.
    NativeListenerHandle listener;
    {
      std::lock_guard lock(mutex_);
      listener = listener_;
    }
    // Without a listener no job is posted, so this call neither reads nor creates the identifier
    // file.
    if (listener.Expired()) {
      Engine::Console::Warning("Analytics.getAppInstanceId without a listener: nothing hears the answer");
      return;
    }
    IdentifierFile store(Engine::AppPaths::PersistentDataPath() / AnalyticsPlugin::kAppInstanceIdFileName,
                         IdentifierFile::Format::Hex32);
    // The job owns copies of the store and the handle and does not capture this, so it does not
    // depend on the object staying alive.
    Keeper().Post([store, listener] {
      // A failure is logged by the store; the answer is then the empty identifier.
      const auto result = store.LoadOrCreate();
      listener.Post(kAnswer, {result.identifier});
    });
  }

  std::mutex mutex_;
  NativeListenerHandle listener_;
};

PluginInstance<AnalyticsObject>& Instance() {
  static PluginInstance<AnalyticsObject> instance;
  return instance;
}

NativeValue GetInstance(const NativeArgs& args) { return Instance().GetInstance(args); }

// The argument count picks the overload: two arguments mean a name and a bundle, and every other
// count goes to the reader that expects one.
NativeValue LogEvent(const NativeArgs& args) {
  if (args.size() == 2) {
    NativeArgReader reader("logEvent", args, 2);
    const auto& bundle = reader.Get<NativeObjectPtr>(1);
    const auto* parameters = dynamic_cast<const BundleObject*>(bundle.get());
    // The cast gives null for a null object as well as for one of another class, and both are
    // refused before a record is kept.
    if (parameters == nullptr) {
      throw NativeCallError("logEvent argument 1: expected an " + std::string(BundleObject::kClassName));
    }
    Keeper().Keep({.call = "logEvent", .arguments = {reader.Get<std::string>(0)}, .parameters = parameters->Entries()});
    return {};
  }
  NativeArgReader reader("logEvent", args, 1);
  Keeper().Keep({.call = "logEvent", .arguments = {reader.Get<std::string>(0)}});
  return {};
}

NativeValue SetConsent(const NativeArgs& args) {
  NativeArgReader reader("setConsent", args, 1);
  Keeper().Keep({.call = "setConsent", .arguments = {reader.Get<bool>(0)}});
  return {};
}

NativeValue SetUserId(const NativeArgs& args) {
  NativeArgReader reader("setUserId", args, 1);
  Keeper().Keep({.call = "setUserId", .arguments = {reader.TextOrEmpty(0)}});
  return {};
}

NativeValue SetUserProperty(const NativeArgs& args) {
  NativeArgReader reader("setUserProperty", args, 2);
  Keeper().Keep({.call = "setUserProperty", .arguments = {reader.Get<std::string>(0), reader.TextOrEmpty(1)}});
  return {};
}

}  // namespace

void AnalyticsPlugin::Register() {
  // Its thread, listeners and records belong to the run that registered it.
  ::Engine::RunState::Add("Platform.AnalyticsPlugin", &AnalyticsPlugin::Reset);
  NativeClass::Register({.name = kClassName,
                         .statics = {{"getInstance", GetInstance},
                                     {"logEvent", LogEvent},
                                     {"setConsent", SetConsent},
                                     {"setUserId", SetUserId},
                                     {"setUserProperty", SetUserProperty}}});
}

void AnalyticsPlugin::Reset() {
  Keeper().Reset();
  Instance().Release();
}

void AnalyticsPlugin::Flush() { Keeper().Flush(); }

std::vector<PluginRecord> AnalyticsPlugin::Records() { return Keeper().Records(); }

}  // namespace Platform
