/*
 * Describes the localization types to the type registry so that they can be handled by name. Each
 * Add call pairs a full type name with the type, and each Field call pairs a name with a member
 * pointer. The configuration records come first, followed by the node that holds them, the
 * bidirectional tables and finally the service, which declares the services it must be initialized
 * after.
 */
#include "framework/localization/localization_module.h"

#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/i_data_service.h"
#include "framework/core/services/service_declarations.h"
#include "framework/localization/bidi_data.h"
#include "framework/localization/localization_config_node.h"
#include "framework/localization/localization_service.h"

namespace Velmora::Localization {

// The field names are plain strings separate from the C++ members. Renaming a member leaves the
// registered name as it was, while editing a string changes the name under which the field is
// known.
void RegisterLocalizationModule(TypeRegistry& registry) {
  using namespace Configuration;

  // The cached culture is not registered, because Language derives it from name and
  // cultureInfoName on first use. Since cultureInfoName is optional, an absent field stays
  // distinct from an empty one, and the two lead to different cultures.
  registry.Add<Language>("Velmora.Localization.Language")
      .Field("name", &Language::name)
      .Field("isSupported", &Language::isSupported)
      .Field("translatedName", &Language::translatedName)
      .Field("rightToLeft", &Language::rightToLeft)
      .Field("cultureInfoName", &Language::cultureInfoName);

  // Both names are compared exactly, including case, when the service checks a font: an entry for
  // "Arial" does not apply to a font named "arial".
  registry.Add<FontConfiguration>("Velmora.Localization.Configuration.FontConfiguration")
      .Field("fontName", &FontConfiguration::fontName)
      .Field("lineHeightOffset", &FontConfiguration::lineHeightOffset)
      .Field("unsupportedLanguages", &FontConfiguration::unsupportedLanguages);
  registry.Add<TranslationKeyValue>("Velmora.Localization.Configuration.TranslationKeyValue")
      .Field("key", &TranslationKeyValue::key)
      .Field("value", &TranslationKeyValue::value);
  // This record holds a list of the key and value pairs registered just above, and is in turn the
  // element type of the sheet cache below.
  registry.Add<LanguageTranslations>("Velmora.Localization.Configuration.LanguageTranslations")
      .Field("languageName", &LanguageTranslations::languageName)
      .Field("translationKeyValues", &LanguageTranslations::translationKeyValues);
  registry.Add<TranslationsGoogleSheetCache>("Velmora.Localization.Configuration.TranslationsGoogleSheetCache")
      .Field("translationsSheetUrl", &TranslationsGoogleSheetCache::translationsSheetUrl)
      .Field("translationsSheetName", &TranslationsGoogleSheetCache::translationsSheetName)
      .Field("languages", &TranslationsGoogleSheetCache::languages);

  // The translations collection is left out on purpose: at run time it reads nothing, and the
  // texts are looked up in the raw tree below the node.
  registry.Add<LocalizationConfigNode>("Velmora.Localization.Configuration.LocalizationConfigNode")
      .Base<ConfigNode>()
      .Field("useSystemLanguageDetectionInEditor", &LocalizationConfigNode::useSystemLanguageDetectionInEditor)
      .Field("languagesSheetUrl", &LocalizationConfigNode::languagesSheetUrl)
      .Field("languagesDocSheetName", &LocalizationConfigNode::languagesDocSheetName)
      .Field("translationsGoogleSheetCache", &LocalizationConfigNode::translationsGoogleSheetCache)
      .Field("forceEditorLanguage", &LocalizationConfigNode::forceEditorLanguage)
      .Field("activeEditorLanguage", &LocalizationConfigNode::activeEditorLanguage)
      .Field("forceDefaultLanguage", &LocalizationConfigNode::forceDefaultLanguage)
      .Field("defaultLanguage", &LocalizationConfigNode::defaultLanguage)
      .Field("returnDebugInfoInLocalizedStrings", &LocalizationConfigNode::returnDebugInfoInLocalizedStrings)
      .Field("languages", &LocalizationConfigNode::languages)
      .Field("fontsConfiguration", &LocalizationConfigNode::fontsConfiguration);

  // The decomposition keys are decimal numbers written as text, which LoadBidiData parses into
  // UTF-16 code units; "1570" stands for U+0622.
  registry.Add<BidiData>("Velmora.Localization.BidiData")
      .Field("decomMapping", &BidiData::decomMapping)
      .Field("composeMapping", &BidiData::composeMapping);

  // The interface and its declarations come with the services module.
  registry.Add<LocalizationService>("Velmora.Localization.LocalizationService")
      .Base<AsyncCoreService>()
      .Base<ICoreService>()
      .Base<ILocalizationService>()
      .Declare(InitializeAfterServices{ServiceNames<ILoggerConfiguratorService, Data::IDataService>(registry)});
}

}  // namespace Velmora::Localization
