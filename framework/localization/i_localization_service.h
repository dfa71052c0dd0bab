#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/text/font.h"
#include "framework/core/services/core_service.h"
#include "framework/localization/i_language.h"
#include "framework/localization/i_language_change_observer.h"

namespace Velmora::Localization {

// The device's system language as the platform names it in English ("German", "ChineseSimplified").
struct SystemLanguage {
  std::string name;
};

// Strings in the player's language.
// A facade service: configuration chooses its implementation.
//
// Language names are matched without regard to case. Every lookup gives back text, never nothing:
// a key without a translation answers the key itself (or an explanatory debug text when the
// configuration asks for those).
class ILocalizationService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Localization.ILocalizationService";
  static constexpr const char* kTypeKey = "localizationServiceType";
  static constexpr const char* kDefaultType = "Velmora.Localization.LocalizationService";
  static constexpr bool kFailCoreInitialization = true;

  using LanguagePtr = std::shared_ptr<ILanguage>;
  using Values = std::vector<std::string>;

  virtual LanguagePtr ActiveLanguage() const = 0;
  // The configured, supported language of that name, else null (logged).
  virtual LanguagePtr GetLanguage(std::string_view languageName) = 0;

  virtual std::string GetString(std::string_view key) = 0;
  virtual std::string GetString(std::string_view key, std::string_view language) = 0;
  virtual std::string GetString(std::string_view key, const LanguagePtr& language) = 0;
  // Throws Utility::FormatError when a found text does not fit the values.
  virtual std::string GetStringFormat(std::string_view key, const Values& values) = 0;
  virtual bool TryGetString(std::string_view key, std::string& value) = 0;
  virtual bool TryGetString(std::string_view key, std::string_view language, std::string& value) = 0;
  virtual bool TryGetString(std::string_view key, const LanguagePtr& language, std::string& value) = 0;
  virtual bool TryGetStringFormat(std::string_view key, std::string& value, const Values& values) = 0;

  // Logical to visual order for right-to-left scripts; the language is not used.
  virtual std::string ApplyBiDi(std::string_view text) = 0;
  virtual std::string ApplyBiDi(std::string_view text, const LanguagePtr& language) = 0;

  virtual void SetActiveLanguage(const SystemLanguage& systemLanguage) = 0;
  virtual void SetActiveLanguage(std::string_view language) = 0;
  virtual void SetActiveLanguage(const LanguagePtr& language) = 0;

  virtual std::vector<std::string> GetAllLanguageNames() const = 0;
  // The service's own list; callers must not change it.
  virtual const std::vector<LanguagePtr>& GetAllLanguages() const = 0;
  virtual std::vector<std::string> GetAllLocales(std::string_view language) = 0;
  virtual std::vector<std::string> GetAllLocales() = 0;
  virtual std::vector<std::string> GetAllStrings(const LanguagePtr& language) const = 0;
  virtual std::vector<std::string> GetAllStrings() const = 0;

  // Whether the font can draw every text of the language; each pair is examined once per process.
  virtual bool ValidateFont(const ::Engine::Font* font, std::string_view language) = 0;
  virtual bool FontSupportsLanguage(const ::Engine::Font* font, const LanguagePtr& language) = 0;
  // The font itself when it draws the active language, else the default font.
  virtual std::optional<::Engine::Font> ValidateFontForCurrentLanguage(const ::Engine::Font& font) = 0;

  virtual void RegisterILanguageChangeObserver(ILanguageChangeObserver* observer) = 0;
  virtual void UnregisterILanguageChangeObserver(ILanguageChangeObserver* observer) = 0;

  // Raised after each switch; may be subscribed to from any thread.
  virtual ::Engine::LockedEvent<const LanguagePtr&>& LanguageChanged() = 0;
};

}  // namespace Velmora::Localization
