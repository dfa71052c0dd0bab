#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/localization/i_localization_service.h"

namespace Velmora::Localization {

// The device language as a desktop reports it (LC_ALL, then LC_MESSAGES, then LANG), named the way
// the platform names system languages in English. No locale, "C" and "POSIX" mean English; a
// language the platform has no name for is "Unknown".
class SystemLanguageReader {
 public:
  static constexpr std::string_view kUnknown = "Unknown";
  static constexpr std::string_view kEnglish = "English";

  static SystemLanguage Read();
  static SystemLanguage Read(const std::function<const char*(const char*)>& getenv);
  // "zh" with "TW" is "ChineseTraditional"; codes in any case.
  static std::string NameOf(std::string_view language, std::string_view country);
};

}  // namespace Velmora::Localization
