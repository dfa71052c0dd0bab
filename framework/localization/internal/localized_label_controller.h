/*
 * Keeps a label's text input, its layout options and the results of the last layout together.
 * Methods that change the text, its parameters or the fonts store the value and lay the label out
 * before they return, whereas the public fields and SetLocaleKey only store it, so MarkDirty has
 * to follow them. Initialize comes first, because without a label and its font no layout takes
 * place. The observer callbacks keep track of the registration and redo the layout when the
 * language changes.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"
#include "framework/core/utility/text_case_format.h"
#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/internal/i_localized_label.h"
#include "framework/localization/internal/paragraph.h"

namespace Velmora::Localization::Internal {

// The layout engine of localized labels: makes the label's text (translated, or fixed), cases it,
// picks a font that draws it, wraps and shrinks it into the label's maximum size and hands the
// label the final text in visual order. Stored with its label, which must outlive it; main thread.
class LocalizedLabelController : public ILanguageChangeObserver {
 public:
  // NotAllowed still permits shrinking; it only rules out added line breaks.
  enum class WrapMode { NotAllowed = 0, Allowed = 1 };

  // How much narrower each wrapping attempt is at least, in the units of the word widths. A
  // smaller step tries more widths and costs more time.
  static constexpr int kWrapStep = 6;
  static constexpr char32_t kRightToLeftMark = 0x200F;
  // East Asian punctuation after which a line may break without a space. It remains part of the
  // word it ends.
  static constexpr std::u32string_view kInclusiveWordSplitChars = U"\uFF0C\u3002\u3001";
  // These end a word and are dropped; a single space takes their place when the words are joined
  // again. Line breaks have been taken out by SplitLines before this set is consulted.
  static constexpr std::u32string_view kExclusiveWordSplitChars = U" \n\r\f";
  static constexpr const char* kNullKey = "Setting null reference as a key. Make sure this was intended!";
  static constexpr const char* kNullText = "Setting null reference as a text. Make sure this was intended!";
  static constexpr const char* kNegativeIndex = "Index has to be greater than 0";
  static constexpr const char* kIncorrectParameters =
      "Incorrect parameters count ({0}) in label using translated string key \"{1}\". FormatException message: {2}";
  static constexpr const char* kFetchFailed = "Could not fetch characters in font. Requested string in next log.";

  LocalizedLabelController() = default;
  // The service holds a pointer to this very object, and a copy would carry the registered flag
  // without being registered.
  LocalizedLabelController(const LocalizedLabelController&) = delete;
  LocalizedLabelController& operator=(const LocalizedLabelController&) = delete;
  ~LocalizedLabelController() override;

  // The reference is kept as a pointer, so the label must stay at its address for as long as the
  // controller is in use.
  void Initialize(ILocalizedLabel& label);
  void Deinitialize();

  // A null key or text (nullopt) is logged and stored as empty.
  void SetText(std::optional<std::string> key);
  void SetText(std::optional<std::string> key, std::string parameter0);
  void SetText(std::optional<std::string> key, std::string parameter0, std::string parameter1);
  void SetText(std::optional<std::string> key, std::string parameter0, std::string parameter1, std::string parameter2);
  void SetText(std::optional<std::string> key, const std::vector<std::string>& parameters);
  void SetNonLocalizedText(std::optional<std::string> text);
  void SetNonLocalizedText(std::optional<std::string> text, std::string parameter0);
  void SetNonLocalizedText(std::optional<std::string> text, std::string parameter0, std::string parameter1);
  void SetNonLocalizedText(std::optional<std::string> text, std::string parameter0, std::string parameter1,
                           std::string parameter2);
  void SetNonLocalizedText(std::optional<std::string> text, const std::vector<std::string>& parameters);

  // Entry i replaces parameter i or is appended; parameters past the array stay.
  void SetParameters(const std::vector<std::string>& values);
  void SetParameters(std::string parameter0);
  void SetParameters(std::string parameter0, std::string parameter1);
  void SetParameters(std::string parameter0, std::string parameter1, std::string parameter2);
  void SetParameterValue(int index, std::string text);

  void MarkDirty();
  const std::optional<::Engine::Font>& InitialFont() const { return initialFont_; }
  void SetInitialFont(std::optional<::Engine::Font> font);
  bool UseLanguageFontForNonLocalized() const { return useLanguageFontForNonLocalized; }
  void SetUseLanguageFontForNonLocalized(bool value);
  // The key's former name.
  const std::string& LocaleKey() const { return localizedStringKey; }
  // Lays nothing out and does not leave the fixed-text mode; the new key is read by the next
  // update in localized mode.
  void SetLocaleKey(std::string key) { localizedStringKey = std::move(key); }

  bool UsingReplacementFont() const { return usingReplacementFont_; }
  bool RegisteredInLocalizationService() const { return registeredInLocalizationService_; }
  // Measured after wrapping but before the scale is applied, so it can exceed the label's maximum
  // width.
  float PreferredWidth() const { return preferredWidth_; }
  float PreferredHeight() const { return preferredHeight_; }
  bool IsDirty() const { return isDirty_; }
  bool ApplyBiDi() const { return false; }

  // Called by the service, and the sole place where the flag becomes true. Register and
  // Deinitialize rely on it.
  void OnRegisteredToLanguageChanges() override { registeredInLocalizationService_ = true; }
  void OnUnregisteredFromLanguageChanges() override { registeredInLocalizationService_ = false; }
  // Runs under the service's observer lock, where registering is forbidden. The update does call
  // Register, but that returns at once because the flag is set while the controller is registered.
  void OnLanguageChanged(const std::shared_ptr<ILanguage>&) override { MarkDirty(); }
  void OnLanguageChanged(const std::string&) override { MarkDirty(); }

  // The text with rich-text tags removed, as a label that draws them measures it.
  static std::string StripRichTextTags(std::string_view text);

  WrapMode wrapMode = WrapMode::NotAllowed;
  bool useNonLocalizedTextInput = false;
  std::string nonLocalizedText;
  bool useLanguageFontForNonLocalized = false;
  std::string localizedStringKey;
  std::vector<std::string> parameters;
  // Limits the lines of a wrapped text, counting breaks already in it; zero or less means no
  // limit. A text that would need more lines is shrunk further instead.
  int maxWrapLines = 0;
  Utility::TextCaseFormat caseFormat = Utility::TextCaseFormat::Raw;
  bool alwaysApplyBiDi = false;

 private:
  struct Layout;

  void Update();
  void Register();
  std::string ProduceText();
  ::Engine::Font ChooseFont(const std::string& visual) const;
  void PrepareCharacters(const ::Engine::Font& font, const std::string& visual) const;
  Paragraph BuildLogicalStructure(const Layout& layout, const std::string& text) const;
  Word MeasureWord(const Layout& layout, std::string text, bool appendSpace) const;
  float ResizeScale(const Layout& layout, const Paragraph& paragraph) const;
  float Width(const Layout& layout, const Paragraph& paragraph) const;
  float Height(const Layout& layout, const Paragraph& paragraph) const;
  std::optional<Paragraph> WrapGreedy(const Layout& layout, const Paragraph& paragraph, int target) const;
  std::pair<Paragraph, float> Wrap(const Layout& layout, const Paragraph& paragraph) const;
  std::string BuildText(const Paragraph& paragraph) const;
  std::string ToVisual(std::string_view text) const;

  ILocalizedLabel* label_ = nullptr;
  // The font the label should have whenever it can draw the text. It is kept apart from the
  // label's current font so that a later update can return to it from a replacement.
  std::optional<::Engine::Font> initialFont_;
  bool usingReplacementFont_ = false;
  bool registeredInLocalizationService_ = false;
  float preferredWidth_ = 0;
  float preferredHeight_ = 0;
  // Cleared only at the end of a complete update, so it stays true while the label is inactive or
  // lacks a font.
  bool isDirty_ = true;
};

}  // namespace Velmora::Localization::Internal
