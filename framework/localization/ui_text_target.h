#pragma once

#include <string>

#include "engine/scene/component.h"
#include "framework/localization/i_text_target.h"

namespace Velmora::Localization {

// Lets the localized text components write into the engine's interface label on the same object:
// put it beside an `Engine::Text` and a `LocalizedUiText`.
//
// The text goes in as it is given, in logical order, for right-to-left languages too: the label's
// own layout orders each line for display, and a text already turned to visual order here would be
// turned back by it.
class UiTextTarget : public ::Engine::Component, public ITextTarget {
 public:
  static constexpr const char* kNoLabelWarning = "UiTextTarget on \"{0}\" has no UI Text to show its text in";

  void SetText(const std::string& text) override;

 private:
  bool warned_ = false;
};

}  // namespace Velmora::Localization
