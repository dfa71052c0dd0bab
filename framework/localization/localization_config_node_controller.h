/*
 * Declares the controller that holds the loaded localization node and serves lookups on it. Load
 * fills the three private members, and the const methods only read them. The Try methods report
 * whether a text was found, while the plain ones return the value alone, with the key or a debug
 * text in place of a missing one.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/properties/property_tree.h"
#include "framework/localization/localization_config_node.h"

namespace Velmora {
class Config;
}

namespace Velmora::Localization {

// The usable languages and the translation tree of the "localization" node, and the lookups on them.
class LocalizationConfigNodeController {
 public:
  using LanguagePtr = std::shared_ptr<ILanguage>;
  using Values = std::vector<std::string>;

  // The numbered placeholders are filled in when the message is logged, so their order has to
  // match the arguments passed in the source file.
  static constexpr std::string_view kUnsupportedLanguage = "Language `{0}` is in config, but is unsupported.";
  static constexpr std::string_view kUnknownLanguage = "There's no language with identifier: '{0}' in the Localization Config Node.";
  static constexpr std::string_view kKeyIsEmpty = "key is empty";
  static constexpr std::string_view kNullLanguage = "Language passed to '{0}' is null.";
  // The debug texts are prefixes joined to the key, which is why they carry no placeholders.
  static constexpr std::string_view kNullLanguageDebug = "language is null / ";
  static constexpr std::string_view kKeyNotFound = "Key '{0}' not found in localization data for '{1}'";
  static constexpr std::string_view kKeyNotFoundDebug = "key not found in lang ";

  // Nothing happens without a configuration.
  void Load(Config* coreConfig, bool useUnsupportedLanguages);

  // Null until a load has found the node.
  const std::shared_ptr<Configuration::LocalizationConfigNode>& ConfigNode() const { return configNode_; }
  // Null for an unknown or unsupported language; the first is logged as an error, the second as a
  // warning.
  LanguagePtr GetLanguage(std::string_view languageName) const;
  const std::vector<LanguagePtr>& GetAllLanguages() const { return languagesCache_; }
  // Empty when the language is null or has no sub-tree.
  std::vector<std::string> GetAllStrings(const LanguagePtr& language) const;

  bool TryGetString(std::string_view key, const LanguagePtr& language, std::string& value) const;
  std::string GetString(std::string_view key, const LanguagePtr& language) const;
  // Throws Utility::FormatError when a found text does not fit the values.
  bool TryGetStringFormat(std::string_view key, const LanguagePtr& language, std::string& value, const Values& values) const;
  std::string GetStringFormat(std::string_view key, const LanguagePtr& language, const Values& values) const;

 private:
  // Shared by both Try methods; caller is the name that appears in the warning about a null
  // language.
  bool Lookup(std::string_view key, const LanguagePtr& language, std::string& value, std::string_view caller) const;
  bool DebugTexts() const { return configNode_ && configNode_->returnDebugInfoInLocalizedStrings; }

  std::shared_ptr<Configuration::LocalizationConfigNode> configNode_;
  std::vector<LanguagePtr> languagesCache_;
  // The sub-tree that holds one child per language, or null when the configuration has none.
  PropertyTreePtr localizationPropertyTree_;
};

}  // namespace Velmora::Localization
