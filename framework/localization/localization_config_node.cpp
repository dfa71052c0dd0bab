/*
 * Writes the authoring copy of the translations into a property tree, finds the guid of the
 * preferred sheet and builds the built-in English language. Entries with an empty language name or
 * key are left out of the tree.
 */
#include "framework/localization/localization_config_node.h"

#include <algorithm>

#include "framework/localization/invariant_case.h"

namespace Velmora::Localization::Configuration {

std::string LanguageTranslationsCollection::ConvertLanguageToConfigString(std::string_view languageName) {
  return InvariantLower(languageName);
}

PropertyTreePtr LanguageTranslationsCollection::Serialize() const {
  auto tree = std::make_shared<PropertyTree>();
  for (const LanguageTranslations& language : languageTranslations) {
    if (language.languageName.empty()) continue;
    auto subtree = std::make_shared<PropertyTree>();
    for (const TranslationKeyValue& pair : language.translationKeyValues) {
      if (pair.key.empty()) continue;
      subtree->AddOrUpdateProperty(pair.key, pair.value);
    }
    std::string name = ConvertLanguageToConfigString(language.languageName);
    // Names that differ only in case share one sub-tree key. After "English" and then "english",
    // only the second one's texts remain, because the earlier sub-tree is replaced and not merged.
    tree->RemovePropertyTree(name);
    tree->AddPropertyTree(std::move(name), subtree);
  }
  return tree;
}

std::string GoogleSheetsCache::PreferredSheetGuid() const {
  auto name = std::find(sheetsNames.begin(), sheetsNames.end(), preferredSheet);
  if (name == sheetsNames.end()) return {};
  auto index = static_cast<std::size_t>(name - sheetsNames.begin());
  // The two lists are paired by position, so a name at index 2 with only two guids yields an empty
  // text.
  return index < sheetsGuids.size() ? sheetsGuids[index] : std::string();
}

std::shared_ptr<Language> LocalizationConfigNode::DefaultLanguage() {
  auto english = std::make_shared<Language>();
  english->name = "English";
  english->translatedName = "English";
  // Setting this field keeps CultureInfoName from falling back to the device's culture.
  english->cultureInfoName = "en-US";
  return english;
}

}  // namespace Velmora::Localization::Configuration
