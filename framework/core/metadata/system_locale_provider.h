#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/core/metadata/culture.h"

namespace Engine {
class World;
}

namespace Velmora::Metadata {

// The operating system's default locale as it reports it: raw codes, not yet checked.
struct DeviceLocale {
  std::string language;
  std::string country;
};

// What the platform tells about its locale: its default locale, when it has one, and the culture and
// region its own runtime settled on.
struct LocaleEnvironment {
  std::optional<DeviceLocale> defaultLocale;
  Culture currentCulture = Culture::Invariant();
  Region currentRegion = Region::Fallback();
};

// The device's culture and region, filled once before the first scene and then only read.
class SystemLocaleProvider {
 public:
  static const Culture& CultureInfo();
  static const Region& RegionInfo();

  // Takes the locale the process environment names.
  static void Initialize();
  // The region from the country code (else the platform's region), then the culture from language
  // and country (else the language alone). A language that names no culture is logged as an error:
  // the new region stays and the culture keeps its earlier value.
  static void Initialize(const LocaleEnvironment& environment);

  // A desktop's locale: the first set of LC_ALL, LC_MESSAGES and LANG ("de_DE.UTF-8@euro"). Unset,
  // "C" and "POSIX" mean there is no default locale.
  static LocaleEnvironment ReadEnvironment(const std::function<const char*(const char*)>& getenv);

  // Back to the values before any initialization.
  static void Reset();
};

// Fills the system locale once the modules are registered, before any scene exists.
void InstallSystemLocaleProvider(::Engine::World& world);

}  // namespace Velmora::Metadata
