/*
 * Turns crash-reporting calls into records, with a switch that decides whether they also reach the
 * file. The static calls read their arguments and go through the local Keep, which stamps the
 * record with the state of the switch. The call that moves the switch goes to the keeper directly
 * instead. Register enters Reset in the run state, so the records and the switch do not carry over
 * into the next run.
 */
#include "platform/desktop/crash_reporting_plugin.h"

#include <atomic>

#include "engine/core/run_state.h"
#include "platform/desktop/record_keeper.h"
#include "platform/native/native_class.h"

namespace Platform {
namespace {

RecordKeeper& Keeper() {
  static RecordKeeper keeper("crash reporting", CrashReportingPlugin::kFileName);
  return keeper;
}

// Atomic, so a call on one thread can read the switch while another thread moves it.
std::atomic<bool>& Collecting() {
  static std::atomic<bool> collecting{true};
  return collecting;
}

// The switch is read at the time of the call: a message logged while it is off stays unwritten
// even if collection is turned on right after.
void Keep(std::string call, NativeArgs arguments) {
  Keeper().Keep({.call = std::move(call), .arguments = std::move(arguments), .written = Collecting().load()});
}

NativeValue SetCustomKey(const NativeArgs& args) {
  NativeArgReader reader("setCustomKey", args, 2);
  const auto& value = reader.Raw(1);
  // The variant must hold exactly one of these four types. A 64-bit integer, a double or a null is
  // refused, and the throw comes before Keep, so a refused value leaves no record.
  const bool supported = std::holds_alternative<std::string>(value) || std::holds_alternative<std::int32_t>(value) ||
                         std::holds_alternative<float>(value) || std::holds_alternative<bool>(value);
  if (!supported) {
    throw NativeCallError("setCustomKey takes a string, int, float or boolean value, given " +
                          std::string(KindName(value)));
  }
  Keep("setCustomKey", {reader.Get<std::string>(0), value});
  return {};
}

NativeValue LogMessage(const NativeArgs& args) {
  NativeArgReader reader("logMessage", args, 1);
  Keep("logMessage", {reader.TextOrEmpty(0)});
  return {};
}

NativeValue SetUserId(const NativeArgs& args) {
  NativeArgReader reader("setUserId", args, 1);
  Keep("setUserId", {reader.TextOrEmpty(0)});
  return {};
}

NativeValue LogException(const NativeArgs& args) {
  NativeArgReader reader("logException", args, 1);
  Keep("logException", {reader.TextOrEmpty(0)});
  return {};
}

NativeValue SetCollectionEnabled(const NativeArgs& args) {
  NativeArgReader reader("setCrashlyticsCollectionEnabled", args, 1);
  const bool enabled = reader.Get<bool>(0);
  Collecting() = enabled;
  // Skips the local Keep on purpose: with the switch already off, that would mark this record as
  // unwritten, and the file would not show when collection stopped.
  Keeper().Keep({.call = "setCrashlyticsCollectionEnabled", .arguments = {enabled}});
  return {};
}

}  // namespace

void CrashReportingPlugin::Register() {
  // Its thread, listeners and records belong to the run that registered it.
  ::Engine::RunState::Add("Platform.CrashReportingPlugin", &CrashReportingPlugin::Reset);
  NativeClass::Register({.name = kClassName,
                         .statics = {{"setCustomKey", SetCustomKey},
                                     {"logMessage", LogMessage},
                                     {"setUserId", SetUserId},
                                     {"logException", LogException},
                                     {"setCrashlyticsCollectionEnabled", SetCollectionEnabled}}});
}

void CrashReportingPlugin::Reset() {
  Keeper().Reset();
  Collecting() = true;
}

void CrashReportingPlugin::Flush() { Keeper().Flush(); }

std::vector<PluginRecord> CrashReportingPlugin::Records() { return Keeper().Records(); }

bool CrashReportingPlugin::CollectionEnabled() { return Collecting().load(); }

}  // namespace Platform
