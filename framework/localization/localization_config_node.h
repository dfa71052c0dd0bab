#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/config/config_node.h"
#include "framework/core/properties/property_tree.h"
#include "framework/localization/language.h"

namespace Velmora::Localization::Configuration {

// Settings of one font: how much its lines are pulled apart, and the languages it must not draw.
struct FontConfiguration {
  std::string fontName;  // matched exactly against a font's name
  float lineHeightOffset = 1.0f;
  std::vector<std::string> unsupportedLanguages;
};

struct TranslationKeyValue {
  std::string key;
  std::string value;
};

struct LanguageTranslations {
  std::string languageName;
  std::vector<TranslationKeyValue> translationKeyValues;
};

// The authoring tools' copy of the translations. It is written out as one sub-tree per language
// and never read back: at run time the texts come from the raw tree under the node.
struct LanguageTranslationsCollection {
  static constexpr std::string_view kKey = "languageTranslationsCollection";

  static std::string ConvertLanguageToConfigString(std::string_view languageName);
  static std::string ConverLanguageToConfigString(std::string_view languageName) {
    return ConvertLanguageToConfigString(languageName);
  }

  PropertyTreePtr Serialize() const;

  std::vector<LanguageTranslations> languageTranslations;
};

struct TranslationsGoogleSheetCache {
  std::string translationsSheetUrl;
  std::string translationsSheetName;
  std::vector<LanguageTranslations> languages;
};

// Where a node's data was imported from in the authoring tools.
struct GoogleSheetsCache {
  std::string url;
  std::vector<std::string> sheetsNames;
  std::vector<std::string> sheetsGuids;
  std::string preferredSheet;

  // The guid beside the first name equal to the preferred sheet; empty when there is none.
  std::string PreferredSheetGuid() const;
};

// The languages, the start-up choice, debug texts and fonts, read from "localization".
class LocalizationConfigNode : public ConfigNode {
 public:
  static constexpr std::string_view kConfigKey = "localization";
  static constexpr std::string_view kDefaultNodeFileName = "Localization Config Node";

  static std::shared_ptr<Language> DefaultLanguage();

  std::string Key() const override { return std::string(kConfigKey); }
  bool SupportsGoogleSheets() const { return false; }

  bool useSystemLanguageDetectionInEditor = false;
  std::string languagesSheetUrl;
  std::string languagesDocSheetName = "languages";
  std::vector<TranslationsGoogleSheetCache> translationsGoogleSheetCache;
  bool forceEditorLanguage = false;
  std::string activeEditorLanguage = "English";
  bool forceDefaultLanguage = false;
  std::string defaultLanguage = "English";
  bool returnDebugInfoInLocalizedStrings = false;
  std::vector<std::shared_ptr<Language>> languages{DefaultLanguage()};
  LanguageTranslationsCollection languageTranslationsCollection;
  std::vector<FontConfiguration> fontsConfiguration{FontConfiguration{"Arial", 0.94873f, {}}};
};

// Names kept for configurations written before the renaming.
class LocaleConfigNode : public LocalizationConfigNode {};
struct LocaleDoc : TranslationsGoogleSheetCache {};
struct LocaleLanguageData : LanguageTranslations {};
struct LocaleRecord {};

}  // namespace Velmora::Localization::Configuration
