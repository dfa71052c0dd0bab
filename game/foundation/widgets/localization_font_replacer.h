#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"

// Swaps the font of the interface texts below it for languages the main font cannot show. It looks
// once, when created: a later change of language leaves the texts as they are.
class LocalizationFontReplacer : public Engine::Behaviour {
 public:
  std::string defaultFontAsset;
  std::string replaceFontAsset;
  // Language names as the localization service spells them; matched exactly.
  std::vector<std::string> unsupportedLanguages;

  LocalizationFontReplacer() = default;
  LocalizationFontReplacer(const LocalizationFontReplacer& other)
      : Behaviour(other),
        defaultFontAsset(other.defaultFontAsset),
        replaceFontAsset(other.replaceFontAsset),
        unsupportedLanguages(other.unsupportedLanguages) {}

 protected:
  void Awake() override;

 private:
  std::vector<Engine::Ref<Engine::Text>> allTextMeshes_;
};
