/*
 * Loads the "localization" node and answers language and text lookups from it. Load keeps two
 * views of the node: the deserialized settings with their languages, and the raw translation tree
 * in which the texts are found. Both string getters go through Lookup, which always fills the
 * output value, so a failed lookup still gives the caller something to show. Load has to run
 * before lookups can find anything.
 */
#include "framework/localization/localization_config_node_controller.h"

#include "framework/core/config/config.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/format.h"
#include "framework/localization/invariant_case.h"

namespace Velmora::Localization {

// A null configuration returns before the members are touched, so whatever an earlier load stored
// stays in place. Otherwise the tree and the language cache are rebuilt from nothing.
void LocalizationConfigNodeController::Load(Config* coreConfig, bool useUnsupportedLanguages) {
  if (coreConfig == nullptr) return;
  localizationPropertyTree_ = nullptr;
  if (auto node = coreConfig->GetPropertyTree(Configuration::LocalizationConfigNode::kConfigKey)) {
    localizationPropertyTree_ = node->GetPropertyTree(Configuration::LanguageTranslationsCollection::kKey);
  }
  configNode_ = coreConfig->GetDeserializedPropertyTree<Configuration::LocalizationConfigNode>(
      Configuration::LocalizationConfigNode::kConfigKey);
  languagesCache_.clear();
  if (!configNode_) return;
  for (const auto& language : configNode_->languages) {
    // The cache shares the node's Language objects, so a pointer taken from it can be compared
    // with one returned by GetLanguage.
    if (language && (language->isSupported || useUnsupportedLanguages)) languagesCache_.push_back(language);
  }
}

// Searches the node's full list and not the cache, so an unsupported language is refused here even
// when Load let it into the cache. The first name that matches without regard to case decides the
// result.
LocalizationConfigNodeController::LanguagePtr LocalizationConfigNodeController::GetLanguage(std::string_view languageName) const {
  if (configNode_) {
    for (const auto& language : configNode_->languages) {
      if (!language || !EqualsIgnoringCase(language->name, languageName)) continue;
      if (language->isSupported) return language;
      Log::WarningFormat(kUnsupportedLanguage, language->name);
      return nullptr;
    }
  }
  Log::ErrorFormat(kUnknownLanguage, languageName);
  return nullptr;
}

std::vector<std::string> LocalizationConfigNodeController::GetAllStrings(const LanguagePtr& language) const {
  std::vector<std::string> texts;
  if (!language || !localizationPropertyTree_) return texts;
  // Sub-trees are keyed by lower-case name, the same form Serialize writes, so "German" is looked
  // up as "german".
  auto subtree = localizationPropertyTree_->GetPropertyTree(InvariantLower(language->Name()));
  if (!subtree) return texts;
  for (const auto& [key, property] : subtree->Properties()) texts.push_back(property->Value());
  return texts;
}

bool LocalizationConfigNodeController::Lookup(std::string_view key, const LanguagePtr& language, std::string& value,
                                              std::string_view caller) const {
  // The key is tested before the language, so an empty key never reaches the log, whatever the
  // language is.
  if (key.empty()) {
    value = DebugTexts() ? std::string(kKeyIsEmpty) : std::string();
    return false;
  }
  if (!language) {
    Log::WarningFormat(kNullLanguage, caller);
    value = DebugTexts() ? std::string(kNullLanguageDebug) + std::string(key) : std::string(key);
    return false;
  }
  if (localizationPropertyTree_) {
    if (auto subtree = localizationPropertyTree_->GetPropertyTree(InvariantLower(language->Name()))) {
      if (auto property = subtree->GetProperty(key)) {
        value = property->Value();
        return true;
      }
    }
  }
  Log::WarningFormat(kKeyNotFound, key, language->Name());
  // With debug texts on, key "ok" missing in "German" gives "key not found in lang German / ok";
  // with them off, it gives just "ok".
  value = DebugTexts() ? std::string(kKeyNotFoundDebug) + language->Name() + " / " + std::string(key) : std::string(key);
  return false;
}

bool LocalizationConfigNodeController::TryGetString(std::string_view key, const LanguagePtr& language, std::string& value) const {
  return Lookup(key, language, value, "TryGetString");
}

std::string LocalizationConfigNodeController::GetString(std::string_view key, const LanguagePtr& language) const {
  std::string value;
  TryGetString(key, language, value);
  return value;
}

bool LocalizationConfigNodeController::TryGetStringFormat(std::string_view key, const LanguagePtr& language,
                                                          std::string& value, const Values& values) const {
  // On failure the value already holds the key or debug text and is returned unformatted, so
  // braces in it cannot raise a format error.
  if (!Lookup(key, language, value, "TryGetStringFormat")) return false;
  std::vector<Utility::FormatArgument> arguments(values.begin(), values.end());
  value = Utility::Format(value, std::span<const Utility::FormatArgument>(arguments));
  return true;
}

std::string LocalizationConfigNodeController::GetStringFormat(std::string_view key, const LanguagePtr& language,
                                                              const Values& values) const {
  std::string value;
  TryGetStringFormat(key, language, value, values);
  return value;
}

}  // namespace Velmora::Localization
