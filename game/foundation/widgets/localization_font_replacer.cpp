/*
 * On waking, collects the interface texts below the object and, when the active language is on the
 * unsupported list, rewrites the font name of those that use the default font.
 */
#include "game/foundation/widgets/localization_font_replacer.h"

#include <algorithm>
#include <optional>

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"

namespace {

// A missing service or active language gives an empty result, and Awake then leaves every font as
// it is.
std::optional<std::string> ActiveLanguageName() {
  auto localization = Velmora::Core::Localization();
  if (!localization) return std::nullopt;
  auto language = localization->ActiveLanguage();
  if (!language) return std::nullopt;
  return language->Name();
}

}  // namespace

void LocalizationFontReplacer::Awake() {
  for (auto* text : GameObject().GetComponentsInChildren<Engine::Text>(true)) allTextMeshes_.emplace_back(text);
  const auto language = ActiveLanguageName();
  if (!language) return;
  if (std::find(unsupportedLanguages.begin(), unsupportedLanguages.end(), *language) == unsupportedLanguages.end()) {
    return;
  }
  for (const auto& ref : allTextMeshes_) {
    auto* text = ref.Get();
    if (text != nullptr && text->Settings().fontName == defaultFontAsset) text->Settings().fontName = replaceFontAsset;
  }
}
