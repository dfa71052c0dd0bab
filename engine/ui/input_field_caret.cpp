#include "engine/ui/input_field_caret.h"

#include <algorithm>

#include "engine/scene/ref_remap.h"
#include "engine/text/text_layout.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {
// The line's reach above and below the baseline, in font sizes (the shipped sans faces' metrics).
constexpr float kAscent = 0.9f;
constexpr float kDescent = 0.22f;

struct Spot {
  float x = 0.0f;
  float baseline = 0.0f;
};

// Where a position of the displayed text lies: the pen position of the character that starts there,
// or just after the last character before it. An empty text puts it where a first character would go.
Spot SpotOf(const Text& label, int position) {
  const auto& characters = label.Layout().characters;
  const LaidOutCharacter* before = nullptr;
  for (const auto& character : characters) {
    if (character.sourceIndex == position) return {character.origin.x, character.origin.y};
    if (character.sourceIndex < position && (before == nullptr || character.sourceIndex > before->sourceIndex)) {
      before = &character;
    }
  }
  if (before != nullptr) return {before->origin.x + before->advance, before->origin.y};
  const auto empty = LayoutText(" ", label.Settings(), label.GetRectTransform().Rect().Size());
  if (empty.characters.empty()) return {};
  return {empty.characters.front().origin.x, empty.characters.front().origin.y};
}
}  // namespace

void InputFieldCaret::OnPopulateMesh(UiMesh& mesh) const {
  const auto* owner = field.Get();
  if (owner == nullptr || !owner->IsFocused()) return;
  const auto* label = owner->textComponent.Get();
  if (label == nullptr) return;
  const float size = label->Layout().fontSizeUsed > 0.0f ? label->Layout().fontSizeUsed : label->Settings().fontSize;
  const Spot caret = SpotOf(*label, owner->DisplayPosition(owner->CaretPosition()));
  if (owner->HasSelection()) {
    const Spot anchor = SpotOf(*label, owner->DisplayPosition(owner->SelectionAnchorPosition()));
    const float left = std::min(caret.x, anchor.x), right = std::max(caret.x, anchor.x);
    mesh.AddQuad(Rect::MinMaxRect(left, caret.baseline - kDescent * size, right, caret.baseline + kAscent * size),
                 Rect{0, 0, 1, 1}, owner->selectionColor);
  }
  if (owner->CaretVisible()) {
    const float width = std::max(owner->caretWidth, 0.5f);
    mesh.AddQuad(Rect::MinMaxRect(caret.x - width * 0.5f, caret.baseline - kDescent * size, caret.x + width * 0.5f,
                                  caret.baseline + kAscent * size),
                 Rect{0, 0, 1, 1}, owner->caretColor);
  }
}

void InputFieldCaret::RemapReferences(const RefRemap& remap) {
  Graphic::RemapReferences(remap);
  remap(field);
}

}  // namespace Engine
