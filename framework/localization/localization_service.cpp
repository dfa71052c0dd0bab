/*
 * Runs localization: it loads the bidirectional text tables, reads the configuration, picks the
 * start-up language, and then answers text lookups, language changes and font checks. OnInitialize
 * has to come first, because it fills configNode_ and the controller the other calls rely on.
 * Lookups go to the controller with either a given language or activeLanguage_. SetActiveLanguage
 * updates that member and the stored name before it tells observers and event listeners. Font
 * checks scan a language's texts once per font and keep the answer.
 */
#include "framework/localization/localization_service.h"

#include <algorithm>
#include <charconv>

#include "engine/resources/resources.h"
#include "framework/core/config/config.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json.h"
#include "framework/core/services/i_data_service.h"
#include "framework/core/utility/font_utility.h"
#include "framework/core/utility/text_utility.h"
#include "framework/core/utility/utf16.h"
#include "framework/localization/bidi_text.h"
#include "framework/localization/invariant_case.h"
#include "framework/localization/system_language.h"

namespace Velmora::Localization {

namespace {

std::string ResourcePath() {
  return std::string(LocalizationService::kBidiResourceFolder) + "/" + std::string(LocalizationService::kBidiResourceName);
}

// The whole key has to be a decimal number from 0 to 65535. "1570" gives U+0622, while "12a",
// "-1", "65536" and an empty key give nothing.
std::optional<char16_t> ParseCodeUnit(std::string_view key) {
  long long number = -1;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  if (error != std::errc() || end != key.data() + key.size() || number < 0 || number > 0xFFFF) return std::nullopt;
  return static_cast<char16_t>(number);
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The default sources are functions and not values, so the core configuration and the device
// language are read during initialization and not at construction.
LocalizationService::LocalizationService()
    : LocalizationService([] { return Core::Config(); }, [] { return SystemLanguageReader::Read(); }) {}

LocalizationService::LocalizationService(ConfigSource config, SystemLanguageSource systemLanguage)
    : configSource_(std::move(config)), systemLanguageSource_(std::move(systemLanguage)) {}

LocalizationService::~LocalizationService() = default;

// Converts both tables from UTF-8 and hands them to BidiText. The composition table is installed
// first, so it stays in force even when the decomposition table fails with an exception.
void LocalizationService::LoadBidiData(const BidiData& data) {
  std::map<std::u16string, char16_t> composition;
  for (const auto& [sequence, character] : data.composeMapping) {
    std::u16string units = Utility::Utf16::FromUtf8(character);
    // A composed character has to fit in one UTF-16 unit; one above U+FFFF needs two and is
    // skipped with a warning.
    if (units.size() != 1) {
      Log::WarningFormat(kUnparsableCharacter, character);
      continue;
    }
    composition.emplace(Utility::Utf16::FromUtf8(sequence), units.front());
  }
  BidiText::SetCompositionMapping(std::move(composition));

  std::map<char16_t, std::u16string> decomposition;
  BidiText::SetDecompositionMapping({});
  for (const auto& [key, value] : data.decomMapping) {
    std::optional<char16_t> unit = ParseCodeUnit(key);
    if (!unit) {
      Log::WarningFormat(kUnparsableCharacter, key);
      continue;
    }
    // Keys that differ as text can still name the same unit: "65" and "065" both parse to 65, and
    // the second one ends the load.
    if (!decomposition.emplace(*unit, Utility::Utf16::FromUtf8(value)).second) {
      // Keep what was read so far, as the conversion would have it, and report the table as unreadable.
      BidiText::SetDecompositionMapping(std::move(decomposition));
      throw ArgumentException("An item with the same key has already been added. Key: " + key);
    }
  }
  BidiText::SetDecompositionMapping(std::move(decomposition));
}

// A missing resource clears both mappings, while one that cannot be read or parsed is logged.
// Neither stops initialization.
void LocalizationService::LoadBidiResource() {
  std::string error;
  if (!::Engine::Resources::Find(ResourcePath(), error)) {
    Log::ErrorFormat(kBidiResourceMissing, kBidiResourceName, kBidiResourceFolder);
    BidiText::SetDecompositionMapping({});
    BidiText::SetCompositionMapping({});
    return;
  }
  try {
    std::optional<std::string> text = ::Engine::Resources::LoadText(ResourcePath());
    // Thrown only to reach the handler below, so that every read failure is logged in one place.
    if (!text) throw std::runtime_error("The resource cannot be read");
    auto data = Serialization::Json::Json::DeserializeFromString<BidiData>(*text);
    if (!data) throw std::runtime_error("The resource holds no tables");
    LoadBidiData(*data);
  } catch (const std::exception& failure) {
    Log::ErrorFormat(kBidiResourceUnreadable, failure.what());
  }
}

void LocalizationService::OnInitialize(std::function<void(bool)> done) {
  LoadBidiResource();
  // Runs after the mappings have been loaded, and also when the resource was missing or
  // unreadable.
  BidiText::BuildTables();

  config_ = configSource_ ? configSource_() : nullptr;
  if (config_) {
    configNode_ = config_->GetDeserializedPropertyTree<Configuration::LocalizationConfigNode>(kConfigKey);
  }
  // A node with default values stands in for a missing one, so the steps below can use configNode_
  // without a null check.
  if (!configNode_) configNode_ = std::make_shared<Configuration::LocalizationConfigNode>();
  // Passing false keeps languages marked as unsupported out of the usable list.
  controller_.Load(config_.get(), false);

  if (!configNode_->languages.empty()) {
    std::string identifier = ResolveInitialLanguage();
    if (LanguagePtr language = GetLanguage(identifier)) {
      SetActiveLanguage(language);
    } else {
      Log::Error(kLanguageNotDefined);
    }
  }
  // Success is reported even if no language could be chosen; that case is only logged.
  done(true);
}

// Starts from the configured default if it is forced, else from the device's language. If that
// name is not available, it tries the configured default, then the first usable language whose
// name contains the search word, then the first usable one. With device language "Thai" not
// configured and "English" as the default, the result is "English". An empty name comes back when
// nothing is usable.
std::string LocalizationService::ResolveInitialLanguage() {
  std::string initial = configNode_->forceDefaultLanguage ? configNode_->defaultLanguage
                                                          : (systemLanguageSource_ ? systemLanguageSource_().name : std::string());
  Log::InfoFormat(kResolvedInitial, initial);

  // The data-service interface offers no stored properties yet, so the choice lives for the process.
  dataContainerKey_.reset();
  activeLanguageProperty_ = std::make_shared<TextProperty>(initial);
  Log::InfoFormat(kAfterSave, activeLanguageProperty_->Value());

  if (!GetLanguage(activeLanguageProperty_->Value())) {
    std::string fallback = configNode_->defaultLanguage;
    if (!GetLanguage(fallback)) {
      const auto& usable = controller_.GetAllLanguages();
      auto english = std::find_if(usable.begin(), usable.end(), [](const LanguagePtr& language) {
        // The name is lowered before the search, so kFallbackSearchWord has to be in lower case to
        // match.
        return InvariantLower(language->Name()).find(kFallbackSearchWord) != std::string::npos;
      });
      if (english != usable.end()) fallback = (*english)->Name();
      else fallback = usable.empty() ? std::string() : usable.front()->Name();
    }
    activeLanguageProperty_->SetValue(fallback);
    Log::InfoFormat(kAfterFallback, activeLanguageProperty_->Value());
  }
  Log::InfoFormat(kStarting, activeLanguageProperty_->Value());
  return activeLanguageProperty_->Value();
}

void LocalizationService::OnDeinitialize(std::function<void()> done) {
  std::vector<ILanguageChangeObserver*> observers;
  {
    std::lock_guard lock(observersLock_);
    // The observers are copied first, because UnregisterILanguageChangeObserver takes this same
    // lock and erases from the set.
    observers.assign(languageChangeObservers_.begin(), languageChangeObservers_.end());
  }
  for (ILanguageChangeObserver* observer : observers) UnregisterILanguageChangeObserver(observer);
  done();
}

// When the name leads to a null language, the controller logs a warning and returns the key or a
// debug text.
std::string LocalizationService::GetString(std::string_view key, std::string_view language) {
  return GetString(key, GetLanguage(language));
}

std::string LocalizationService::GetString(std::string_view key, const LanguagePtr& language) {
  return controller_.GetString(key, language);
}

std::string LocalizationService::GetStringFormat(std::string_view key, const Values& values) {
  return controller_.GetStringFormat(key, activeLanguage_, values);
}

bool LocalizationService::TryGetString(std::string_view key, std::string_view language, std::string& value) {
  return TryGetString(key, GetLanguage(language), value);
}

bool LocalizationService::TryGetString(std::string_view key, const LanguagePtr& language, std::string& value) {
  return controller_.TryGetString(key, language, value);
}

bool LocalizationService::TryGetStringFormat(std::string_view key, std::string& value, const Values& values) {
  return controller_.TryGetStringFormat(key, activeLanguage_, value, values);
}

std::string LocalizationService::ApplyBiDi(std::string_view text) {
  if (text.empty()) return {};
  // The mark goes in front of the logical text before reordering, so the conversion sees it as the
  // first character.
  if (Utility::TextUtility::IsCharacterRAndAlCat(text, 0)) {
    std::string marked;
    Utility::Utf16::AppendUtf8(marked, kRightToLeftMark);
    marked += text;
    return BidiText::LogicalToVisual(marked);
  }
  return BidiText::LogicalToVisual(text);
}

void LocalizationService::SetActiveLanguage(const LanguagePtr& language) {
  if (!language) {
    Exceptions::Throw(ArgumentException(std::string(kLanguageNotDefined), "language"));
    return;
  }
  // Setting the language that is already active sends no notifications.
  if (language == activeLanguage_) return;
  const auto& usable = controller_.GetAllLanguages();
  // This test compares pointers, so the object has to come from the controller's list; another
  // Language with the same name is refused. The node is checked by name instead, because its
  // Language objects need not be the same ones.
  bool isUsable = std::find(usable.begin(), usable.end(), language) != usable.end();
  bool isConfigured = std::any_of(configNode_->languages.begin(), configNode_->languages.end(), [&](const auto& configured) {
    return configured && EqualsIgnoringCase(configured->name, language->Name());
  });
  if (!isUsable || !isConfigured) {
    Log::ErrorFormat(kNotInConfig, language->Name());
    return;
  }
  // The member and the stored name change before anyone is notified, so a listener that asks for
  // the active language sees the new one.
  activeLanguage_ = language;
  if (!activeLanguageProperty_) activeLanguageProperty_ = std::make_shared<TextProperty>();
  activeLanguageProperty_->SetValue(language->Name());
  {
    std::lock_guard lock(observersLock_);
    for (ILanguageChangeObserver* observer : languageChangeObservers_) observer->OnLanguageChanged(activeLanguage_);
  }
  languageChanged_.Raise(GetLanguage(activeLanguage_->Name()));
}

std::vector<std::string> LocalizationService::GetAllLanguageNames() const {
  std::vector<std::string> names;
  for (const auto& language : controller_.GetAllLanguages()) names.push_back(language->Name());
  return names;
}

std::vector<std::string> LocalizationService::GetAllStrings() const {
  if (!activeLanguage_) {
    Exceptions::Throw(ArgumentException("There is no active language", "ActiveLanguage"));
    // Reached only if Throw returns; the caller then gets an empty list.
    return {};
  }
  return controller_.GetAllStrings(controller_.GetLanguage(activeLanguage_->Name()));
}

bool LocalizationService::ValidateFont(const ::Engine::Font* font, std::string_view language) {
  return FontSupportsLanguage(font, GetLanguage(language));
}

// Returns the given font if it covers the active language, else the default font, which is not
// itself checked.
std::optional<::Engine::Font> LocalizationService::ValidateFontForCurrentLanguage(const ::Engine::Font& font) {
  if (FontSupportsLanguage(&font, activeLanguage_)) return font;
  return FontUtility::DefaultFont();
}

// Fonts are matched by equality, and a font seen for the first time gets an empty record.
LocalizationService::FontValidationData& LocalizationService::ValidationDataOf(const ::Engine::Font& font) {
  auto entry = std::find_if(fontSupport_.begin(), fontSupport_.end(), [&](const auto& pair) { return pair.first == font; });
  if (entry != fontSupport_.end()) return entry->second;
  return fontSupport_.emplace_back(font, FontValidationData{}).second;
}

bool LocalizationService::FontSupportsLanguage(const ::Engine::Font* font, const LanguagePtr& language) {
  if (!language) {
    Exceptions::Throw(ArgumentException(std::string(kLanguageCannotBeNull), "language"));
    return false;
  }
  if (font == nullptr) {
    Exceptions::Throw(ArgumentException(std::string(kFontCannotBeNull), "font"));
    return false;
  }
  const std::string name = language->Name();
  // The conditional produces a temporary copy of the list, and binding it to a const reference
  // keeps it alive until the method ends.
  const auto& fonts = configNode_ ? configNode_->fontsConfiguration : std::vector<Configuration::FontConfiguration>{};
  auto configuration = std::find_if(fonts.begin(), fonts.end(), [&](const auto& entry) { return entry.fontName == font->Name(); });
  // The configured exclusions are tested before the cached result, so an excluded language is
  // refused without a scan.
  if (configuration != fonts.end() && Contains(configuration->unsupportedLanguages, name)) return false;

  FontValidationData& data = ValidationDataOf(*font);
  // A name in checkedLanguages but not in supportedLanguage marks a failed scan, so failures are
  // remembered too and the texts are not scanned again.
  if (!Contains(data.checkedLanguages, name)) {
    data.checkedLanguages.push_back(name);
    if (ScanLanguage(*font, language)) data.supportedLanguage.push_back(name);
  }
  return Contains(data.supportedLanguage, name);
}

// Checks that the font has each character the texts would draw, skipping format placeholders. For
// "Hi {0}!" it tests "Hi " and "!", but not "0" or the braces. Misplaced braces only cause a
// warning. A language without texts passes.
bool LocalizationService::ScanLanguage(const ::Engine::Font& font, const LanguagePtr& language) {
  for (const std::string& text : GetAllStrings(language)) {
    std::u16string units = Utility::Utf16::FromUtf8(text);
    bool inPlaceholder = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
      char16_t unit = units[i];
      bool doubled = i + 1 < units.size() && units[i + 1] == unit;
      if (inPlaceholder) {
        if (unit == u'{') {
          Log::WarningFormat(kIncorrectBraces, text);
        } else if (unit == u'}' && doubled) {
          Log::WarningFormat(kIncorrectBraces, text);
          ++i;
        } else if (unit == u'}') {
          inPlaceholder = false;
        }
        // What stands inside a placeholder is replaced when the text is formatted, so the font
        // need not draw it.
        continue;
      }
      if (unit == u'{' || unit == u'}') {
        if (!doubled) {
          if (unit == u'{') inPlaceholder = true;
          else Log::WarningFormat(kIncorrectBraces, text);
          continue;
        }
        ++i;  // a doubled brace stands for one literal brace, which the font must draw
      }
      char32_t character = unit;
      // A character above U+FFFF takes two units: U+1F600 is D83D DE00. The pair is tested as one
      // character, and the extra step keeps its second half from being tested alone.
      if (auto codePoint = Utility::Utf16::CodePointAt(units, i); codePoint && *codePoint > 0xFFFF) {
        character = *codePoint;
        ++i;
      }
      if (!FontUtility::FontHasCharacter(font, character)) {
        std::string shown;
        Utility::Utf16::AppendUtf8(shown, character);
        Log::WarningFormat(kUnsupportedCharacter, shown, static_cast<std::uint32_t>(character), text);
        // The first missing character settles the answer, so at most one is logged per scan.
        return false;
      }
    }
  }
  return true;
}

// The service stores the bare pointer and does not own it, so the observer has to stay alive until
// it is unregistered.
void LocalizationService::RegisterILanguageChangeObserver(ILanguageChangeObserver* observer) {
  if (observer == nullptr) return;
  {
    std::lock_guard lock(observersLock_);
    languageChangeObservers_.insert(observer);
  }
  // Called after the lock is released, so the callback may itself register or unregister
  // observers.
  observer->OnRegisteredToLanguageChanges();
}

void LocalizationService::UnregisterILanguageChangeObserver(ILanguageChangeObserver* observer) {
  if (observer == nullptr) return;
  {
    std::lock_guard lock(observersLock_);
    languageChangeObservers_.erase(observer);
  }
  // Sent for any non-null observer, whether or not it was registered before.
  observer->OnUnregisteredFromLanguageChanges();
}

}  // namespace Velmora::Localization
