#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/localization/i_language.h"

namespace Velmora::Localization {

// One language of the "localization" node.
class Language : public ILanguage {
 public:
  // Device-language names to the cultures their texts are cased with.
  static const std::map<std::string, std::string, std::less<>>& CultureInfos();

  std::string Name() const override { return name; }
  std::string TranslatedName() const override { return translatedName; }
  bool RightToLeft() const override { return rightToLeft; }
  // The configured culture name when the field is present, even empty; else the device's culture.
  std::string CultureInfoName() const;
  // Built on first use and kept: the configured culture, else the table's culture for the name,
  // else the invariant culture.
  const Metadata::Culture& CultureInfo() const override;

  std::string name;
  bool isSupported = true;
  std::string translatedName;
  bool rightToLeft = false;
  std::optional<std::string> cultureInfoName;

 private:
  mutable std::optional<Metadata::Culture> cultureInfo_;
};

}  // namespace Velmora::Localization
