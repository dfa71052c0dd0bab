/*
 * Keeps one process-wide culture and region, taken from the environment variables that name the
 * locale. The startup hook calls Initialize, which reads the environment and resolves the raw
 * codes into the shared state that the two getters return. Before that the culture is the
 * invariant one, while the region is resolved on its first request. Reset restores this starting
 * state and is also registered with the engine's run state.
 */
#include "framework/core/metadata/system_locale_provider.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/run_state.h"
#include "engine/scene/world.h"
#include "framework/core/log/log.h"

namespace Velmora::Metadata {

namespace {

// Order is precedence: the first variable with a non-empty value decides.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

struct LocaleState {
  Culture culture = Culture::Invariant();
  std::optional<Region> region;  // the platform's region until initialized; read lazily
};

LocaleState& State() {
  // Created on first use, and the same first use registers Reset; later calls just return the
  // state.
  static LocaleState state;
  // The next run reads the system's locale again.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (::Engine::RunState::Add("Velmora.Metadata.SystemLocaleProvider", &SystemLocaleProvider::Reset), true);
  return state;
}

std::optional<DeviceLocale> ParseLocaleName(std::string_view value) {
  // "language_COUNTRY.codeset@modifier"; only the first two parts name the locale.
  value = value.substr(0, value.find_first_of(".@"));
  // The codeset is already cut off, so "C.UTF-8" ends here as well.
  if (value.empty() || value == "C" || value == "POSIX") return std::nullopt;
  std::size_t separator = value.find('_');
  DeviceLocale locale;
  locale.language = std::string(value.substr(0, separator));
  // "de_DE" gives "de" and "DE"; a bare "de" leaves the country empty.
  if (separator != std::string_view::npos) locale.country = std::string(value.substr(separator + 1));
  return locale;
}

}  // namespace

const Culture& SystemLocaleProvider::CultureInfo() { return State().culture; }

const Region& SystemLocaleProvider::RegionInfo() {
  auto& state = State();
  // Fills in the region alone; the culture stays invariant until Initialize runs.
  if (!state.region) state.region = ReadEnvironment(std::getenv).currentRegion;
  return *state.region;
}

void SystemLocaleProvider::Initialize() { Initialize(ReadEnvironment(std::getenv)); }

void SystemLocaleProvider::Initialize(const LocaleEnvironment& environment) {
  auto& state = State();
  if (!environment.defaultLocale) {
    state.culture = environment.currentCulture;
    state.region = environment.currentRegion;
    return;
  }
  const DeviceLocale& locale = *environment.defaultLocale;
  state.region = Region::Find(locale.country).value_or(environment.currentRegion);
  // For "de" and "DE" this tries "de-DE" first and then plain "de".
  if (auto culture = Culture::Find(locale.language + "-" + locale.country)) {
    state.culture = *culture;
  } else if (auto language = Culture::Find(locale.language)) {
    state.culture = *language;
  } else {
    Log::Error("Culture is not supported: '" + locale.language + "' names no culture. The system locale keeps '" +
               state.culture.Name() + "'.");
  }
}

LocaleEnvironment SystemLocaleProvider::ReadEnvironment(const std::function<const char*(const char*)>& getenv) {
  LocaleEnvironment environment;
  for (const char* variable : kLocaleVariables) {
    const char* value = getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    // The search ends here even if the value names no locale: LC_ALL=C hides a LANG of de_DE.
    environment.defaultLocale = ParseLocaleName(value);
    break;
  }
  if (environment.defaultLocale) {
    const DeviceLocale& locale = *environment.defaultLocale;
    environment.currentCulture = Culture::Find(locale.language + "-" + locale.country)
                                     .value_or(Culture::Find(locale.language).value_or(Culture::Invariant()));
    environment.currentRegion = Region::Find(locale.country).value_or(Region::Fallback());
  }
  return environment;
}

// Empties the region, so a reference obtained from RegionInfo must not be kept across this call.
void SystemLocaleProvider::Reset() { State() = LocaleState{}; }

void InstallSystemLocaleProvider(::Engine::World& world) {
  world.AddStartupHook(::Engine::StartupPhase::AfterModulesRegistered, [] { SystemLocaleProvider::Initialize(); });
}

}  // namespace Velmora::Metadata
