/*
 * Turns a key or a fixed text into what a label finally shows: formatted, cased, wrapped, shrunk
 * and in visual order. Setters store their input and end in MarkDirty, which runs Update at once;
 * a language switch arrives there too. Update cuts the logical text into measured words, lets Wrap
 * look for the line breaks that need the least shrinking, and joins the words again. Words stay in
 * logical order until the last step, because line breaks chosen on reordered text would put the
 * wrong words on each line. A Layout built anew for each update carries the font and the label's
 * limits through the measuring methods.
 */
#include "framework/localization/internal/localized_label_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <span>

#include "engine/text/font_library.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/font_utility.h"
#include "framework/core/utility/format.h"
#include "framework/core/utility/text_utility.h"
#include "framework/core/utility/utf16.h"
#include "framework/localization/bidi_text.h"
#include "framework/localization/i_localization_service.h"
#include "framework/localization/localization_service.h"

namespace Velmora::Localization::Internal {

namespace {

// Line height added when no font configuration names the label's font.
constexpr float kDefaultLineHeightOffset = 1.0f;

// Matches plain tags such as <b> and </size>, and tags whose value is a number or starts with #,
// such as <size=20> or <color=#ff0000>. A tag cannot contain a space, so splitting a text at
// spaces never cuts one in half. The static is compiled on the first call and then shared.
const std::regex& RichTextRegex() {
  static const std::regex regex(R"re(<\/?\w+>|<\w+=(?:"?(?:[-+]?[0-9]*\.?[0-9]+|#\w+)"?)>)re");
  return regex;
}

// Goes through UTF-16, where a point above 0xFFFF takes two units, hence the extra step of i. A
// surrogate without its partner becomes U+FFFD rather than ending the loop.
std::u32string CodePoints(std::string_view text) {
  const std::u16string units = Utility::Utf16::FromUtf8(text);
  std::u32string points;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t point = Utility::Utf16::CodePointAt(units, i).value_or(U'\uFFFD');
    if (point > 0xFFFF) ++i;
    points.push_back(point);
  }
  return points;
}

std::string ToUtf8(std::u32string_view points) {
  std::string text;
  for (char32_t point : points) Utility::Utf16::AppendUtf8(text, point);
  return text;
}

// Includes the no-break spaces U+00A0 and U+202F, but not the zero-width space U+200B, which
// counts as visible text here.
bool IsWhitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Gives one entry more than there are breaks, so an empty text is one empty line and "a\n" is "a"
// and "". "\r\n" counts as one break, while a lone '\r' or '\n' is a break of its own.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// An index past the end appends at the end, however large it is, so callers must pass at most
// list.size() for the value to land at its index.
void Assign(std::vector<std::string>& list, std::size_t index, std::string value) {
  if (index < list.size()) list[index] = std::move(value);
  else list.push_back(std::move(value));
}

// The configured lift between lines for a font, matched by name as the service's font checks match.
float LineHeightOffset(const ::Engine::Font& font) {
  // The font configuration is reached through the concrete service class, so with another
  // implementation, or before a configuration exists, the default applies. If two entries name the
  // same font, the first one wins.
  auto service = std::dynamic_pointer_cast<LocalizationService>(Core::Localization());
  if (!service || !service->ConfigNode()) return kDefaultLineHeightOffset;
  for (const auto& configuration : service->ConfigNode()->fontsConfiguration) {
    if (configuration.fontName == font.Name()) return configuration.lineHeightOffset;
  }
  return kDefaultLineHeightOffset;
}

}  // namespace

// What one update measures with: the chosen font at the label's size and style.
struct LocalizedLabelController::Layout {
  ::Engine::Font font;
  float size = 0;
  ::Engine::SyntheticStyle style;
  bool richText = false;
  // Rounded to a whole unit like the word widths it is added to. It must be set before
  // BuildLogicalStructure, which passes it to Measure.
  int spaceWidth = 0;
  // The font's own line height plus the configured offset, not yet multiplied by lineSpacing or
  // pixelScale.
  float lineHeight = 0;
  float pixelScale = 1;
  float lineSpacing = 1;
  float maximumWidth = 0;
  float maximumHeight = 0;

  // A character the font lacks is measured in the fallback face that draws it, as the renderer does.
  std::optional<::Engine::GlyphMetrics> Glyph(char32_t point) const {
    // The first query finds the glyph for the character. Only a bold or italic style needs the
    // second one, which measures that same glyph with the style applied.
    auto measure = [&](const ::Engine::Font& face) -> std::optional<::Engine::GlyphMetrics> {
      auto glyph = face.Glyph(point, size);
      if (!glyph || (!style.bold && !style.italic)) return glyph;
      return face.GlyphByIndex(glyph->glyphIndex, size, style);
    };
    if (auto glyph = measure(font)) return glyph;
    for (const ::Engine::Font& fallback : ::Engine::FontLibrary::FallbackChain()) {
      if (auto glyph = measure(fallback)) return glyph;
    }
    // No face draws the character; MeasureWord then leaves it out of the width.
    return std::nullopt;
  }
};

LocalizedLabelController::~LocalizedLabelController() { Deinitialize(); }

// Remembers the label's present font as the preferred one, so it has to run before a replacement
// font is set. It does no layout itself: the first text appears with the next MarkDirty.
void LocalizedLabelController::Initialize(ILocalizedLabel& label) {
  label_ = &label;
  initialFont_ = label.Font();
  usingReplacementFont_ = false;
  Register();
}

// Can be called repeatedly, and the destructor calls it as well, because the service would
// otherwise keep a plain pointer to a destroyed controller.
void LocalizedLabelController::Deinitialize() {
  if (!registeredInLocalizationService_) return;
  if (auto service = Core::Localization()) service->UnregisterILanguageChangeObserver(this);
  // The service may be gone already; it keeps no pointer to us then.
  registeredInLocalizationService_ = false;
}

// The flag is not set here but by the service's OnRegisteredToLanguageChanges callback. If there
// is no service yet, it stays false and the next Update tries again.
void LocalizedLabelController::Register() {
  if (registeredInLocalizationService_) return;
  if (auto service = Core::Localization()) service->RegisterILanguageChangeObserver(this);
}

void LocalizedLabelController::SetText(std::optional<std::string> key) { SetText(std::move(key), std::vector<std::string>{}); }
void LocalizedLabelController::SetText(std::optional<std::string> key, std::string parameter0) {
  SetText(std::move(key), std::vector<std::string>{std::move(parameter0)});
}
void LocalizedLabelController::SetText(std::optional<std::string> key, std::string parameter0, std::string parameter1) {
  SetText(std::move(key), std::vector<std::string>{std::move(parameter0), std::move(parameter1)});
}
void LocalizedLabelController::SetText(std::optional<std::string> key, std::string parameter0, std::string parameter1,
                                       std::string parameter2) {
  SetText(std::move(key), std::vector<std::string>{std::move(parameter0), std::move(parameter1), std::move(parameter2)});
}
// The mode and key are stored before SetParameters, since that call already lays the label out. An
// empty list removes no earlier parameters: after SetText("a", "5"), SetText("b") still formats b
// with "5".
void LocalizedLabelController::SetText(std::optional<std::string> key, const std::vector<std::string>& values) {
  if (!key) Log::Warning(kNullKey, label_ ? label_->Context() : nullptr);
  useNonLocalizedTextInput = false;
  localizedStringKey = key.value_or(std::string());
  SetParameters(values);
}

void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string> text) {
  SetNonLocalizedText(std::move(text), std::vector<std::string>{});
}
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string> text, std::string parameter0) {
  SetNonLocalizedText(std::move(text), std::vector<std::string>{std::move(parameter0)});
}
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string> text, std::string parameter0,
                                                   std::string parameter1) {
  SetNonLocalizedText(std::move(text), std::vector<std::string>{std::move(parameter0), std::move(parameter1)});
}
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string> text, std::string parameter0,
                                                   std::string parameter1, std::string parameter2) {
  SetNonLocalizedText(std::move(text),
                      std::vector<std::string>{std::move(parameter0), std::move(parameter1), std::move(parameter2)});
}
// Mirrors SetText for a fixed text. The key is left as it was, and only useNonLocalizedTextInput
// decides which of the two ProduceText reads.
void LocalizedLabelController::SetNonLocalizedText(std::optional<std::string> text, const std::vector<std::string>& values) {
  if (!text) Log::Warning(kNullText, label_ ? label_->Context() : nullptr);
  useNonLocalizedTextInput = true;
  nonLocalizedText = text.value_or(std::string());
  SetParameters(values);
}

// With parameters {"a", "b"}, the values {"x"} give {"x", "b"}. Going up from index 0 means that
// Assign appends at most one place past the end, so no gap arises.
void LocalizedLabelController::SetParameters(const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) Assign(parameters, i, values[i]);
  MarkDirty();
}
void LocalizedLabelController::SetParameters(std::string parameter0) {
  SetParameters(std::vector<std::string>{std::move(parameter0)});
}
void LocalizedLabelController::SetParameters(std::string parameter0, std::string parameter1) {
  SetParameters(std::vector<std::string>{std::move(parameter0), std::move(parameter1)});
}
void LocalizedLabelController::SetParameters(std::string parameter0, std::string parameter1, std::string parameter2) {
  SetParameters(std::vector<std::string>{std::move(parameter0), std::move(parameter1), std::move(parameter2)});
}

// Index 0 is the first parameter. An index past the end fills the gap with empty strings: with one
// parameter stored, index 3 resizes the list to three entries and Assign appends the fourth.
void LocalizedLabelController::SetParameterValue(int index, std::string text) {
  if (index < 0) {
    Exceptions::Throw(ArgumentException(kNegativeIndex, "index"));
    // Should Throw hand control back, this keeps a negative index from turning into a huge size_t
    // below.
    return;
  }
  const auto position = static_cast<std::size_t>(index);
  if (position >= parameters.size()) parameters.resize(position);
  Assign(parameters, position, std::move(text));
  MarkDirty();
}

// The only caller of Update. If Update returns early, for example because the label is inactive,
// the label stays dirty and nothing retries by itself: MarkDirty has to be called again once the
// label can be laid out.
void LocalizedLabelController::MarkDirty() {
  isDirty_ = true;
  Update();
}

// Passing nullopt suspends layout: Update returns early until a font is given, and the label keeps
// what it shows.
void LocalizedLabelController::SetInitialFont(std::optional<::Engine::Font> font) {
  initialFont_ = std::move(font);
  MarkDirty();
}

void LocalizedLabelController::SetUseLanguageFontForNonLocalized(bool value) {
  useLanguageFontForNonLocalized = value;
  MarkDirty();
}

std::string LocalizedLabelController::StripRichTextTags(std::string_view text) {
  return std::regex_replace(std::string(text), RichTextRegex(), "");
}

// Needs an active label, an initial font and an initialized Core; otherwise it changes nothing and
// leaves the dirty flag set. The steps depend on each other: casing comes before measuring because
// it changes glyph widths, and the font is settled before any word is measured.
void LocalizedLabelController::Update() {
  if (!isDirty_ || !label_ || !label_->IsActive() || !initialFont_ || !Core::IsInitialized()) return;
  Register();

  const std::string text = ProduceText();
  auto service = Core::Localization();
  auto language = service ? service->ActiveLanguage() : nullptr;
  const std::string cultureName = language ? language->CultureInfo().Name() : std::string();
  const std::string cased = Utility::TextUtility::ToCase(
      text, caseFormat, language ? Utility::TextUtility::CultureName(cultureName) : std::nullopt);

  const bool rightToLeft = Utility::TextUtility::IsAnyCharacterRightToLeft(cased);
  // This reordered copy of the whole text serves the font choice and the character check. The
  // words are built from the logical text in cased.
  const std::string visual = rightToLeft ? ToVisual(cased) : cased;

  if (!visual.empty()) {
    const ::Engine::Font font = ChooseFont(visual);
    // The label's font is touched only when the choice differs, and usingReplacementFont_ changes
    // only along with it. An empty text gives no reason to choose and keeps the current font.
    if (label_->Font() != font) {
      label_->SetFont(font);
      usingReplacementFont_ = font != *initialFont_;
    }
  }
  // A label without any font is left as it is until one is given.
  const std::optional<::Engine::Font> labelFont = label_->Font();
  if (!labelFont) return;

  // Measures with the font read back from the label, which for an empty text may differ from the
  // initial one.
  Layout layout{.font = *labelFont};
  layout.size = static_cast<float>(label_->FontSize());
  layout.style = label_->FontStyle();
  layout.richText = label_->SupportRichText();
  layout.pixelScale = label_->FontPixelScale();
  layout.lineSpacing = label_->LineSpacing();
  layout.maximumWidth = label_->MaximumWidth();
  layout.maximumHeight = label_->MaximumHeight();
  PrepareCharacters(layout.font, visual);
  layout.spaceWidth = static_cast<int>(std::lround(layout.Glyph(U' ').value_or(::Engine::GlyphMetrics{}).advance));

  Paragraph structure = BuildLogicalStructure(layout, cased);
  // Must be set before ResizeScale and Height are called, as both work from it.
  layout.lineHeight = layout.font.Metrics(layout.size).lineHeight + LineHeightOffset(layout.font);

  float scale = 1;
  Paragraph shown = structure;
  // Without Resize the scale stays 1 and the text may exceed the maximum size. Wrap is also
  // entered when wrapping is not allowed, since it then supplies the plain shrink factor.
  if (label_->Resize() && !cased.empty() && ResizeScale(layout, structure) < 1) {
    std::tie(shown, scale) = Wrap(layout, structure);
  }

  // The preferred size is taken before scaling: a text 200 wide that is shown at scale 0.5 reports
  // 200.
  preferredWidth_ = Width(layout, shown);
  preferredHeight_ = Height(layout, shown);
  std::string final = BuildText(shown);
  if (rightToLeft) final = ToVisual(final);
  label_->ApplyScale(scale);
  label_->SetText(final);
  label_->Updated();
  // Cleared last, so an exception on the way leaves the label dirty.
  isDirty_ = false;
}

// Without parameters the text is not treated as a format, so a fixed text containing "{0}" is
// shown as written. Without a service the key stands in for its translation, while a fixed text is
// still formatted. If the values do not fit, the error is logged and the unformatted text is used,
// so a label is never left without its text.
std::string LocalizedLabelController::ProduceText() {
  auto service = Core::Localization();
  auto unformatted = [&] {
    if (useNonLocalizedTextInput) return nonLocalizedText;
    return service ? service->GetString(localizedStringKey) : localizedStringKey;
  };
  if (parameters.empty() || (!useNonLocalizedTextInput && !service)) return unformatted();
  try {
    if (!useNonLocalizedTextInput) return service->GetStringFormat(localizedStringKey, parameters);
    std::vector<Utility::FormatArgument> arguments(parameters.begin(), parameters.end());
    return Utility::Format(nonLocalizedText, std::span<const Utility::FormatArgument>(arguments));
  } catch (const Utility::FormatError& error) {
    Log::ErrorFormat(label_->Context(), kIncorrectParameters, parameters.size(), localizedStringKey, error.what());
    return unformatted();
  }
}

::Engine::Font LocalizedLabelController::ChooseFont(const std::string& visual) const {
  // Update has already checked that initialFont_ holds a font; calling this without one is
  // undefined.
  const ::Engine::Font& initial = *initialFont_;
  auto service = Core::Localization();
  auto language = service ? service->ActiveLanguage() : nullptr;
  // A fixed text is judged by its own characters, unless the flag asks for the language's font. A
  // translated text is judged by the whole language instead, so the choice does not vary from one
  // string to the next.
  if ((useNonLocalizedTextInput && !useLanguageFontForNonLocalized) || !language) {
    return FontUtility::ValidateText(initial, visual);
  }
  if (service->FontSupportsLanguage(&initial, language)) return initial;
  return FontUtility::DefaultFont().value_or(initial);
}

// Only reports; neither text nor font is changed. It stops at the first character that neither the
// font nor a fallback face has, so one update logs at most one pair of messages.
void LocalizedLabelController::PrepareCharacters(const ::Engine::Font& font, const std::string& visual) const {
  for (char32_t point : CodePoints(visual)) {
    if (FontUtility::FontHasCharacter(font, point)) continue;
    const bool inFallback = std::ranges::any_of(::Engine::FontLibrary::FallbackChain(),
                                                [point](const ::Engine::Font& face) { return face.HasGlyph(point); });
    if (inFallback) continue;
    Log::Error(kFetchFailed, label_->Context());
    Log::Error(visual, label_->Context());
    return;
  }
}

// Tags stay in rawLogicalString for drawing, and only the measured copy loses them. The copy is
// also put in visual order first, so that the glyphs measured are those of the displayed form.
Word LocalizedLabelController::MeasureWord(const Layout& layout, std::string text, bool appendSpace) const {
  Word word{.rawLogicalString = std::move(text), .appendSpace = appendSpace};
  std::string measured = layout.richText ? StripRichTextTags(word.rawLogicalString) : word.rawLogicalString;
  if (Utility::TextUtility::IsAnyCharacterRightToLeft(measured)) measured = BidiText::LogicalToVisual(measured);
  const std::u32string points = CodePoints(measured);
  word.isNonWhitespace = std::ranges::any_of(points, [](char32_t c) { return !IsWhitespace(c); });
  // A word of nothing but whitespace keeps its initial advance and height.
  if (!word.isNonWhitespace) return word;
  // Glyph metrics are whole units, so a word is as wide however it is later split into lines.
  for (char32_t point : points) {
    auto glyph = layout.Glyph(point);
    if (!glyph) continue;
    // Rounding is per glyph, not per word: two advances of 7.4 add up to 14, not 15.
    word.advance += static_cast<int>(std::lround(glyph->advance));
    word.maxHeight = std::max(word.maxHeight, static_cast<int>(std::lround(glyph->bounds.height)));
  }
  return word;
}

// Breaks in the text become NewLine words, so an empty line is just two of them in a row. Spaces
// are not stored but implied by appendSpace, which folds runs of them: "a  b" becomes "a" and "b"
// and is later joined as "a b". Leading spaces vanish in the same way.
Paragraph LocalizedLabelController::BuildLogicalStructure(const Layout& layout, const std::string& text) const {
  Paragraph paragraph;
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) paragraph.words.push_back(Word::NewLine());
    const std::u32string points = CodePoints(lines[l]);
    std::u32string current;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const char32_t point = points[i];
      // The character stays at the end of its word, and no space follows it. A line may therefore
      // break after it, yet the parts join up again without a gap. A space typed right after it is
      // dropped, because current is empty by then.
      if (kInclusiveWordSplitChars.find(point) != std::u32string_view::npos) {
        current += point;
        paragraph.words.push_back(MeasureWord(layout, ToUtf8(current), false));
        current.clear();
      } else if (kExclusiveWordSplitChars.find(point) != std::u32string_view::npos) {
        if (!current.empty()) paragraph.words.push_back(MeasureWord(layout, ToUtf8(current), true));
        current.clear();
      } else {
        current += point;
        // The last word of a line has no separator after it to push it, so it is pushed here. Its
        // appendSpace does no harm, as a space is written only before another word on the same
        // line.
        if (i + 1 == points.size()) {
          paragraph.words.push_back(MeasureWord(layout, ToUtf8(current), true));
          current.clear();
        }
      }
    }
  }
  paragraph.Measure(layout.spaceWidth);
  return paragraph;
}

float LocalizedLabelController::Width(const Layout& layout, const Paragraph& paragraph) const {
  return static_cast<float>(paragraph.longestLineLength) * layout.pixelScale;
}

// For a line height of 20, three lines, a spacing of 1.5 and a pixel scale of 0.5, the height is
// 45.
float LocalizedLabelController::Height(const Layout& layout, const Paragraph& paragraph) const {
  // Glyphs are measured at the label's own size, so the font's line height needs no rescaling.
  return layout.pixelScale * layout.lineHeight * static_cast<float>(paragraph.lines) * layout.lineSpacing;
}

// The tighter of the two directions decides, and text is never enlarged. A text of 400 by 40 in a
// room of 200 by 50 gives 0.5 for the width and 1.25 for the height, so the result is 0.5. A size
// of zero limits nothing, and a paragraph without lines gives 0.
float LocalizedLabelController::ResizeScale(const Layout& layout, const Paragraph& paragraph) const {
  if (paragraph.lines <= 0) return 0;
  auto ratio = [](float room, float size) {
    return size > 0 ? room / size : std::numeric_limits<float>::infinity();
  };
  return std::min({ratio(layout.maximumHeight, Height(layout, paragraph)), ratio(layout.maximumWidth, Width(layout, paragraph)),
                   1.0f});
}

// Fills each line until the next word would pass target. With a target of 100, a space of 5 and
// words of 40, 50 and 30, the first two take 95 and the third starts a new line. A word wider than
// target is not split but gets a line to itself. Breaks already in the text are kept and count
// towards maxWrapLines; going over that limit gives nullopt.
std::optional<Paragraph> LocalizedLabelController::WrapGreedy(const Layout& layout, const Paragraph& paragraph,
                                                              int target) const {
  Paragraph wrapped;
  int lines = 1;
  int line = 0;
  const Word* previous = nullptr;
  for (const Word& word : paragraph.words) {
    if (word.isNewLine) {
      wrapped.words.push_back(word);
      ++lines;
      line = 0;
      previous = nullptr;
    } else {
      // A line's first word has no space before it, and neither does a word that follows one
      // without appendSpace.
      const int before = previous ? line + (previous->appendSpace ? layout.spaceWidth : 0) : 0;
      if (previous && before + word.advance > target) {
        wrapped.words.push_back(Word::NewLine());
        ++lines;
        line = word.advance;
      } else {
        line = before + word.advance;
      }
      wrapped.words.push_back(word);
      previous = &word;
    }
    if (maxWrapLines > 0 && lines > maxWrapLines) return std::nullopt;
  }
  wrapped.Measure(layout.spaceWidth);
  return wrapped;
}

// Tries ever narrower lines and keeps the wrapping with the largest scale. Narrower lines relieve
// the width but add height, so the scale rises and later falls. If nothing beats the unwrapped
// paragraph, that one is returned with its own shrink factor.
std::pair<Paragraph, float> LocalizedLabelController::Wrap(const Layout& layout, const Paragraph& paragraph) const {
  float bestScale = ResizeScale(layout, paragraph);
  if (wrapMode == WrapMode::NotAllowed || bestScale >= 1) return {paragraph, bestScale};
  Paragraph best = paragraph;
  // With a longest word of 90 the limit is 16, so the 17th worse result ends the search. Only an
  // improvement resets the count; an equal scale leaves it alone.
  const int worseLimit = paragraph.longestWordLength / kWrapStep + 1;
  int worseInARow = 0;
  for (int target = paragraph.longestLineLength - kWrapStep; paragraph.longestWordLength + kWrapStep < target;) {
    std::optional<Paragraph> wrapped = WrapGreedy(layout, paragraph, target);
    // An even narrower target could not bring the line count down again, so the search ends here.
    if (!wrapped) break;
    const float scale = ResizeScale(layout, *wrapped);
    if (scale > bestScale) {
      best = *wrapped;
      bestScale = scale;
      worseInARow = 0;
      if (bestScale >= 1) break;
    } else if (scale < bestScale && ++worseInARow > worseLimit) {
      break;
    }
    // Continues below the width the lines really took, skipping targets that would give the same
    // breaks. If a target of 294 produced lines of at most 210, the next one is 204. The target
    // falls by at least kWrapStep each time, so the loop ends.
    target = std::min(target, wrapped->longestLineLength) - kWrapStep;
  }
  return {best, bestScale};
}

// When the text starts with a right-to-left character, each later line gets a right-to-left mark
// in front. Otherwise a wrapped line that happens to begin with a number or a Latin word would be
// ordered left to right.
std::string LocalizedLabelController::BuildText(const Paragraph& paragraph) const {
  const auto first = std::ranges::find_if(paragraph.words, [](const Word& word) { return !word.isNewLine; });
  const bool markLines = first != paragraph.words.end() &&
                         Utility::TextUtility::IsCharacterRAndAlCat(first->rawLogicalString, 0);
  std::string text;
  const Word* previous = nullptr;
  for (const Word& word : paragraph.words) {
    if (word.isNewLine) {
      text += '\n';
      if (markLines) Utility::Utf16::AppendUtf8(text, kRightToLeftMark);
      previous = nullptr;
      continue;
    }
    // Written only between two words of a line, so no line ends in an added space.
    if (previous && previous->appendSpace) text += ' ';
    text += word.rawLogicalString;
    previous = &word;
  }
  return text;
}

// Without a service the reordering is done here. A text that starts with a right-to-left character
// gets the mark in front first; the first line has none from BuildText.
std::string LocalizedLabelController::ToVisual(std::string_view text) const {
  if (auto service = Core::Localization()) return service->ApplyBiDi(text);
  if (!Utility::TextUtility::IsCharacterRAndAlCat(text, 0)) return BidiText::LogicalToVisual(text);
  std::string marked;
  Utility::Utf16::AppendUtf8(marked, kRightToLeftMark);
  marked += text;
  return BidiText::LogicalToVisual(marked);
}

}  // namespace Velmora::Localization::Internal
