/*
 * Turns the locale found in the environment into the English name of a language. Read obtains the
 * locale through the given getenv and passes its language and country to NameOf, which decides
 * Chinese by country and looks up other codes in a fixed table.
 */
#include "framework/localization/system_language.h"

#include <cstdlib>
#include <map>

#include "framework/core/metadata/system_locale_provider.h"
#include "framework/localization/invariant_case.h"

namespace Velmora::Localization {

namespace {

const std::map<std::string, std::string, std::less<>>& LanguageNames() {
  // Keys have to be lower case, since NameOf lowers the code before the lookup. Several codes may
  // share a name: "he" and "iw" both give "Hebrew".
  static const std::map<std::string, std::string, std::less<>> names = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},
      {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},    {"hu", "Hungarian"},  {"is", "Icelandic"},
      {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},  {"ja", "Japanese"},   {"ko", "Korean"},
      {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},
      {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
      {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
  };
  return names;
}

}  // namespace

SystemLanguage SystemLanguageReader::Read() { return Read(std::getenv); }

SystemLanguage SystemLanguageReader::Read(const std::function<const char*(const char*)>& getenv) {
  auto locale = Metadata::SystemLocaleProvider::ReadEnvironment(getenv).defaultLocale;
  if (!locale) return {std::string(kEnglish)};
  return {NameOf(locale->language, locale->country)};
}

std::string SystemLanguageReader::NameOf(std::string_view language, std::string_view country) {
  std::string code = InvariantLower(language);
  // Chinese is the one language where the country matters, so it is handled before the table,
  // which has no "zh". "HK" gives "ChineseTraditional"; "CN" or an empty country gives
  // "ChineseSimplified".
  if (code == "zh") {
    std::string region = InvariantLower(country);
    if (region == "tw" || region == "hk" || region == "mo") return "ChineseTraditional";
    return "ChineseSimplified";
  }
  auto entry = LanguageNames().find(code);
  return entry != LanguageNames().end() ? entry->second : std::string(kUnknown);
}

}  // namespace Velmora::Localization
