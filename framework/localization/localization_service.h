/*
 * Declares the service that hands out translated strings, switches the active language, converts
 * right-to-left text and checks which languages a font can draw. The short overloads only forward:
 * a key without a language is looked up in activeLanguage_, and every form of SetActiveLanguage
 * ends in the LanguagePtr one. A switch can be followed through registered observers or the
 * LanguageChanged event; LocalizedTextComponent uses the first way to recompute its text.
 * Observers are held as raw pointers, so an observer has to unregister before it is destroyed.
 */
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/properties/smart_property.h"
#include "framework/localization/bidi_data.h"
#include "framework/localization/i_localization_service.h"
#include "framework/localization/localization_config_node_controller.h"

namespace Velmora {
class Config;
}

namespace Velmora::Localization {

// The framework's localization module. Start-up loads the right-to-left tables, reads the
// "localization" node and settles the language: the forced default or the device language, a
// saved choice, then the default and the first English-named language. Translations come only
// from the configuration tree.
class LocalizationService : public AsyncCoreService, public ILocalizationService {
 public:
  static constexpr std::string_view kBidiResourceFolder = "Localization";
  static constexpr std::string_view kBidiResourceName = "BidiTables";
  static constexpr std::string_view kConfigKey = "localization";
  static constexpr std::string_view kDataKey = "localeLang";
  // Lower case, while SystemLanguageReader names the language "English", so a comparison between
  // the two has to ignore case.
  static constexpr std::string_view kFallbackSearchWord = "english";
  // Held as char32_t because the code point does not fit one char: in UTF-8 it takes three bytes.
  static constexpr char32_t kRightToLeftMark = 0x200F;

  // {0} takes the resource name and {1} the folder, the reverse of the order in which the two
  // constants are declared above.
  static constexpr std::string_view kBidiResourceMissing = "Bidirectional text data '{0}' was not found in the '{1}' resource folder.";
  static constexpr std::string_view kBidiResourceUnreadable = "Bidirectional text data could not be read.\n{0}";
  static constexpr std::string_view kUnparsableCharacter = "Could not parse {0} to char";
  static constexpr std::string_view kResolvedInitial = "Resolved initial language identifier: '{0}'.";
  static constexpr std::string_view kAfterSave = "Language identifier after save: '{0}'.";
  static constexpr std::string_view kAfterFallback = "Language identifier after fallback: '{0}'.";
  static constexpr std::string_view kStarting = "Starting localization with language identifier '{0}'.";
  static constexpr std::string_view kLanguageNotDefined =
      "Language to set is null, or the used language identifier is incorrect and the language is not defined in Config";
  static constexpr std::string_view kNotInConfig = "Attempting to set language '{0}' but it is not defined in Config";
  static constexpr std::string_view kLanguageCannotBeNull = "Language cannot be null";
  static constexpr std::string_view kFontCannotBeNull = "Font to validate cannot be null";
  static constexpr std::string_view kIncorrectBraces = "Incorrect curly brackets sequence in phrase '{0}'";
  static constexpr std::string_view kUnsupportedCharacter = "Unsupported character '{0}' ({1}) in text \"{2}\"";

  // What one font was found to draw.
  struct FontValidationData {
    // Two lists rather than one make it possible to tell a language that was scanned and found
    // unsupported from one not scanned yet.
    std::vector<std::string> supportedLanguage;
    std::vector<std::string> checkedLanguages;
  };

  using ConfigSource = std::function<std::shared_ptr<Config>()>;
  using SystemLanguageSource = std::function<SystemLanguage()>;

  // The framework's configuration and the device language as the desktop reports it.
  LocalizationService();
  // For runs that bring their own configuration and device language.
  LocalizationService(ConfigSource config, SystemLanguageSource systemLanguage);
  ~LocalizationService() override;

  const std::shared_ptr<Configuration::LocalizationConfigNode>& ConfigNode() const { return configNode_; }
  // The saved or in-memory name of the chosen language; null before start-up.
  const std::shared_ptr<TextProperty>& ActiveLanguageProperty() const { return activeLanguageProperty_; }
  const std::optional<std::string>& DataContainerKey() const { return dataContainerKey_; }

  // Reads the tables into the bidirectional conversion: logged failures leave what was read so far.
  static void LoadBidiData(const BidiData& data);

  LanguagePtr ActiveLanguage() const override { return activeLanguage_; }
  LanguagePtr GetLanguage(std::string_view languageName) override { return controller_.GetLanguage(languageName); }

  // The active language is read at the time of the call, so the same key can give another text
  // after a switch.
  std::string GetString(std::string_view key) override { return GetString(key, activeLanguage_); }
  std::string GetString(std::string_view key, std::string_view language) override;
  std::string GetString(std::string_view key, const LanguagePtr& language) override;
  std::string GetStringFormat(std::string_view key, const Values& values) override;
  bool TryGetString(std::string_view key, std::string& value) override { return TryGetString(key, activeLanguage_, value); }
  bool TryGetString(std::string_view key, std::string_view language, std::string& value) override;
  bool TryGetString(std::string_view key, const LanguagePtr& language, std::string& value) override;
  bool TryGetStringFormat(std::string_view key, std::string& value, const Values& values) override;

  std::string ApplyBiDi(std::string_view text) override;
  // The language is ignored, so both overloads give the same text.
  std::string ApplyBiDi(std::string_view text, const LanguagePtr&) override { return ApplyBiDi(text); }

  // A system language counts only by its name: one named "French" becomes GetLanguage("French"),
  // and the result goes to the LanguagePtr overload. Work that belongs to every switch therefore
  // has to sit in that last overload.
  void SetActiveLanguage(const SystemLanguage& systemLanguage) override { SetActiveLanguage(systemLanguage.name); }
  void SetActiveLanguage(std::string_view language) override { SetActiveLanguage(GetLanguage(language)); }
  void SetActiveLanguage(const LanguagePtr& language) override;

  std::vector<std::string> GetAllLanguageNames() const override;
  const std::vector<LanguagePtr>& GetAllLanguages() const override { return controller_.GetAllLanguages(); }
  std::vector<std::string> GetAllLocales(std::string_view language) override { return GetAllStrings(GetLanguage(language)); }
  std::vector<std::string> GetAllLocales() override { return GetAllStrings(); }
  std::vector<std::string> GetAllStrings(const LanguagePtr& language) const override { return controller_.GetAllStrings(language); }
  std::vector<std::string> GetAllStrings() const override;

  bool ValidateFont(const ::Engine::Font* font, std::string_view language) override;
  bool FontSupportsLanguage(const ::Engine::Font* font, const LanguagePtr& language) override;
  std::optional<::Engine::Font> ValidateFontForCurrentLanguage(const ::Engine::Font& font) override;

  void RegisterILanguageChangeObserver(ILanguageChangeObserver* observer) override;
  void UnregisterILanguageChangeObserver(ILanguageChangeObserver* observer) override;

  ::Engine::LockedEvent<const LanguagePtr&>& LanguageChanged() override { return languageChanged_; }

 protected:
  void OnInitialize(std::function<void(bool)> done) override;
  void OnDeinitialize(std::function<void()> done) override;

 private:
  void LoadBidiResource();
  std::string ResolveInitialLanguage();
  bool ScanLanguage(const ::Engine::Font& font, const LanguagePtr& language);
  FontValidationData& ValidationDataOf(const ::Engine::Font& font);

  // Functions rather than values, so the configuration and the device language can be asked for
  // when they are needed instead of being fixed at construction.
  ConfigSource configSource_;
  SystemLanguageSource systemLanguageSource_;
  std::shared_ptr<Config> config_;
  std::shared_ptr<Configuration::LocalizationConfigNode> configNode_;
  LocalizationConfigNodeController controller_;
  LanguagePtr activeLanguage_;
  std::shared_ptr<TextProperty> activeLanguageProperty_;
  std::optional<std::string> dataContainerKey_;
  // Being a set, it keeps one entry for an observer registered twice, and it iterates by address
  // rather than in order of registration.
  std::set<ILanguageChangeObserver*> languageChangeObservers_;
  // Recursive, so a thread that already holds it can lock it again, as when an observer registers
  // or unregisters from a callback made under the lock; mutable, so const methods can lock it too.
  mutable std::recursive_mutex observersLock_;
  // A vector of pairs offers no lookup by font, so finding an entry takes a search. Growth can
  // move the entries, so a reference into the vector must not be kept while others are added.
  std::vector<std::pair<::Engine::Font, FontValidationData>> fontSupport_;
  ::Engine::LockedEvent<const LanguagePtr&> languageChanged_;
};

}  // namespace Velmora::Localization
