/*
 * Decides which font a text is drawn with: the given one if it has the characters, else a shared
 * default. The default lives in one mutex-guarded state that DefaultFont fills on demand and
 * SetDefaultFont overrides, and a callback clears it at the end of the run. ValidateText takes no
 * lock itself and reaches that state just through DefaultFont.
 */
#include "framework/core/utility/font_utility.h"

#include <mutex>

#include "engine/core/run_state.h"
#include "engine/text/font_locator.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/utf16.h"

namespace Velmora {

namespace {
constexpr std::string_view kUnsupportedCharacter = "Unsupported character {0} ({1}) in text \"{2}\"";
constexpr std::string_view kDefaultFontMissing = "Default font {0} was not found; texts keep their own fonts.";
constexpr char32_t kAlwaysPresent[] = {U'\t', U'\n', U'\r', 0x7F, 0xA0, 0x2019};

struct DefaultFontState {
  std::mutex mutex;
  // True with an empty font means the search failed or nullopt was set on purpose. In both cases
  // no new search is made.
  bool looked = false;
  std::optional<::Engine::Font> font;
};
DefaultFontState& State() {
  static DefaultFontState state;
  // The next run looks the default font up again, whatever this one was given.
  [[maybe_unused]] static const bool forgottenWithTheRun = (::Engine::RunState::Add("Velmora.FontUtility", [] {
                                                              std::lock_guard lock(state.mutex);
                                                              state.looked = false;
                                                              state.font.reset();
                                                            }),
                                                            true);
  return state;
}

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
}  // namespace

std::optional<::Engine::Font> FontUtility::DefaultFont() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.looked) {
    // Set before the search so that a failure is remembered too; otherwise each call would search
    // and log again.
    state.looked = true;
    if (auto file = ::Engine::FontLocator::Find(kDefaultFontName)) {
      state.font = ::Engine::Font::Load(*file, std::string(kDefaultFontName));
    }
    if (!state.font) Log::ErrorFormat(kDefaultFontMissing, kDefaultFontName);
  }
  return state.font;
}

void FontUtility::SetDefaultFont(std::optional<::Engine::Font> font) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Marks the search as done, so an explicit nullopt is not replaced by a lookup.
  state.looked = true;
  state.font = std::move(font);
}

bool FontUtility::FontHasCharacter(const ::Engine::Font& font, char32_t character) {
  for (char32_t present : kAlwaysPresent) {
    if (character == present) return true;
  }
  return font.HasGlyph(character);
}

::Engine::Font FontUtility::ValidateText(const ::Engine::Font& font, std::string_view text) {
  for (char16_t unit : Utility::Utf16::FromUtf8(text)) {
    // A character beyond the basic plane arrives as two surrogates, as U+1F600 does with D83D and
    // DE00. Neither half is a character that a font could hold, so both are passed over.
    if (IsSurrogate(unit) || FontHasCharacter(font, unit)) continue;
    Log::WarningFormat(kUnsupportedCharacter, static_cast<char32_t>(unit), static_cast<int>(unit), text);
    return DefaultFont().value_or(font);
  }
  return font;
}

}  // namespace Velmora
