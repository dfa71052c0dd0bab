/*
 * Works out which culture a configured language uses for its texts. CultureInfoName supplies a
 * name from the configuration or the device, and CultureInfo turns that name into a culture, with
 * the table as a second source. The result is cached in the object, so the name fields have to be
 * final before the first call to CultureInfo.
 */
#include "framework/localization/language.h"

#include "framework/core/metadata/system_locale_provider.h"

namespace Velmora::Localization {

const std::map<std::string, std::string, std::less<>>& Language::CultureInfos() {
  static const std::map<std::string, std::string, std::less<>> table = {
      {"English", "en-US"},    {"Arabic", "ar-SA"},  {"ChineseSimplified", "zh-CN"}, {"ChineseTraditional", "zh-HK"},
      {"Danish", "da-DK"},     {"Dutch", "nl-NL"},   {"Finnish", "fi-FI"},           {"French", "fr-FR"},
      {"German", "de-DE"},     {"Hindi", "hi-IN"},   {"Indonesian", "id-ID"},        {"Italian", "it-IT"},
      {"Japanese", "ja-JP"},   {"Korean", "ko-KR"},  {"Malay", "ms-MY"},             {"Norwegian", "nb-NO"},
      {"Polish", "pl-PL"},     {"Portuguese", "pt-PT"}, {"Russian", "ru-RU"},        {"Spanish", "es-ES"},
      {"Swedish", "sv-SE"},    {"Thai", "th-TH"},    {"Turkish", "tr-TR"},           {"Vietnamese", "vi-VN"},
  };
  return table;
}

std::string Language::CultureInfoName() const {
  if (cultureInfoName) return *cultureInfoName;
  return Metadata::SystemLocaleProvider::CultureInfo().Name();
}

const Metadata::Culture& Language::CultureInfo() const {
  if (cultureInfo_) return *cultureInfo_;
  std::optional<std::string> cultureName = CultureInfoName();
  // The table is consulted only when the name is present but empty: a language named "German" then
  // gets "de-DE". The lookup is case-sensitive, so "german" finds no entry.
  if (cultureName->empty()) {
    auto entry = CultureInfos().find(name);
    cultureName = entry != CultureInfos().end() ? std::optional<std::string>(entry->second) : std::nullopt;
  }
  // A name the platform does not know is passed over silently.
  std::optional<Metadata::Culture> culture = cultureName ? Metadata::Culture::Find(*cultureName) : std::nullopt;
  // The invariant culture is cached too, so a failed search is not repeated on later calls.
  cultureInfo_ = culture.value_or(Metadata::Culture::Invariant());
  return *cultureInfo_;
}

}  // namespace Velmora::Localization
