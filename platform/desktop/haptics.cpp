/*
 * Turns every haptic request into a PluginRecord, made of a call name and its arguments, and gives
 * it to one RecordKeeper; no vibration is produced. The requests go through Keep(), while Records,
 * Flush and Reset act on the same keeper directly.
 */
#include "platform/desktop/haptics.h"

#include <cstdint>
#include <string>

#include "engine/core/run_state.h"
#include "platform/desktop/record_keeper.h"

namespace Platform {
namespace {

// Built on first use. The second static runs its initialiser once, so Reset is registered a single
// time however often Keeper() is called; the comma expression only supplies the value true.
RecordKeeper& Keeper() {
  static RecordKeeper keeper("haptics", Haptics::kFileName);
  // The records and the thread belong to the run that made them.
  [[maybe_unused]] static const bool forgottenWithTheRun = (::Engine::RunState::Add("Platform.Haptics", &Haptics::Reset), true);
  return keeper;
}

void Keep(std::string call, NativeArgs arguments) {
  PluginRecord record;
  record.call = std::move(call);
  record.arguments = std::move(arguments);
  Keeper().Keep(std::move(record));
}

}  // namespace

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
    case HapticKind::Warning: return "Warning";
    case HapticKind::Failure: return "Failure";
    case HapticKind::LightImpact: return "LightImpact";
    case HapticKind::MediumImpact: return "MediumImpact";
    case HapticKind::HeavyImpact: return "HeavyImpact";
    case HapticKind::RigidImpact: return "RigidImpact";
    case HapticKind::SoftImpact: return "SoftImpact";
    case HapticKind::None: return "None";
  }
  // Reached only by a number outside the enumeration, such as 12 cast to HapticKind.
  return "Unknown";
}

void Haptics::Transient(float intensity, float sharpness) { Keep("transient", {intensity, sharpness}); }

void Haptics::Play(HapticKind kind) { Keep("haptic", {static_cast<std::int32_t>(kind), std::string(HapticKindName(kind))}); }

void Haptics::Vibrate() { Keep("vibrate", {}); }

void Haptics::StopContinuous() { Keep("stopContinuous", {}); }

std::vector<PluginRecord> Haptics::Records() { return Keeper().Records(); }

void Haptics::Flush() { Keeper().Flush(); }

void Haptics::Reset() { Keeper().Reset(); }

}  // namespace Platform
