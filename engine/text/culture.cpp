/*
 * Answers questions about culture names by letting ICU parse them into a locale and reading its
 * language, script and country back out. Nothing is cached between queries. The one shared state
 * is the override behind Current, guarded by a mutex; SetCurrent stores its name as given, without
 * canonicalising it.
 */
#include "engine/text/culture.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <mutex>
#include <optional>

namespace Engine {

namespace {
std::mutex currentMutex;
std::optional<std::string> currentOverride;

// Tags are hyphenated, so "tr_tr" becomes "tr-tr" before ICU sees it. The empty name gives the
// root locale, whose parts are empty strings.
std::optional<icu::Locale> Parse(std::string_view name) {
  if (name.empty()) return icu::Locale::getRoot();
  std::string tag(name);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  if (U_FAILURE(status) || locale.isBogus()) return std::nullopt;
  return locale;
}

bool Listed(const char* const* list, std::string_view code) {
  for (; *list != nullptr; ++list) {
    if (code == *list) return true;
  }
  return false;
}

std::string Join(const icu::Locale& locale) {
  std::string out = locale.getLanguage();
  if (*locale.getScript() != '\0') out += std::string("-") + locale.getScript();
  if (*locale.getCountry() != '\0') out += std::string("-") + locale.getCountry();
  return out;
}
}  // namespace

bool Culture::IsKnown(std::string_view name) {
  if (name.empty()) return true;
  auto locale = Parse(name);
  if (!locale || *locale->getLanguage() == '\0') return false;
  if (!Listed(uloc_getISOLanguages(), locale->getLanguage())) return false;
  const char* region = locale->getCountry();
  // ICU's country list holds two-letter codes, so a three-character region such as "419" passes on
  // its length alone.
  return *region == '\0' || Listed(uloc_getISOCountries(), region) || std::string_view(region).size() == 3;
}

std::string Culture::Canonical(std::string_view name) {
  auto locale = Parse(name);
  return locale ? Join(*locale) : std::string();
}

std::string Culture::Language(std::string_view name) {
  auto locale = Parse(name);
  return locale ? locale->getLanguage() : std::string();
}

std::string Culture::Region(std::string_view name) {
  auto locale = Parse(name);
  return locale ? locale->getCountry() : std::string();
}

// The lock covers only the override; ICU's default is read after it is released.
std::string Culture::Current() {
  {
    std::lock_guard lock(currentMutex);
    if (currentOverride) return *currentOverride;
  }
  return Join(icu::Locale::getDefault());
}

void Culture::SetCurrent(std::string name) {
  std::lock_guard lock(currentMutex);
  currentOverride = std::move(name);
}

}  // namespace Engine
