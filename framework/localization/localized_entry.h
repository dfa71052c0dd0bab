#pragma once

#include <string>

namespace Velmora::Localization {

// One text to show: a translation key, or a literal text.
class LocalizedEntry {
 public:
  LocalizedEntry() = default;
  explicit LocalizedEntry(std::string key) : localizedStringKey(std::move(key)) {}
  LocalizedEntry(std::string text, bool isKey) : isValueLocalizedStringKey(isKey) {
    if (isKey) localizedStringKey = std::move(text);
    else rawString = std::move(text);
  }

  // A key in the active language (the key itself without a localization service), or the raw text.
  std::string GetTranslatedString() const;
  std::string Value() const { return GetTranslatedString(); }

  // Older names of the flag and the key.
  bool& isLocaleKey() { return isValueLocalizedStringKey; }
  std::string& localeKey() { return localizedStringKey; }

  bool isValueLocalizedStringKey = true;
  std::string localizedStringKey;
  std::string rawString;
};

}  // namespace Velmora::Localization
