/*
 * Edits UTF-8 text whose caret and selection anchor are counted in UTF-16 units, so edits convert
 * positions to byte offsets and back. While the field is focused, OnUpdateSelected turns keys and
 * typed characters into moves, erasures and insertions; these edits end in Changed, while text
 * given by code goes through Set. Both refresh the label before listeners hear. Focus begins in
 * ActivateInputField, which saves the text for escape and makes the caret object, and ends in
 * DeactivateInputField, which raises onEndEdit once per focus.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/event_system.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/text/utf8.h"
#include "engine/time/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field_caret.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {
// Decodes one code point at `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  // Needs i < text.size(). Each trailing byte adds six bits: E2 82 AC gives 0x02, then 0x82, then
  // 0x20AC.
  const auto lead = static_cast<unsigned char>(text[i++]);
  int extra = 0;
  char32_t value = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    extra = 3;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0x80) {
    return U'\uFFFD';
  }
  if (lead >= 0xF8) return U'\uFFFD';
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call reads it as a lead. Loops still
    // advance, because the first byte has been passed.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return U'\uFFFD';
    value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return value;
}

int Utf16Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

int Utf16Length(std::string_view text) {
  int length = 0;
  for (std::size_t i = 0; i < text.size();) length += Utf16Units(NextCodePoint(text, i));
  return length;
}

// The byte offset of a UTF-16 position; a position inside a character moves to its end.
std::size_t OffsetOf(std::string_view text, int position) {
  // With "a" and an emoji, position 2 lies inside the surrogate pair: the count goes 0, 1, 3 and
  // the offset is 5, the end of the emoji.
  int units = 0;
  std::size_t i = 0;
  while (i < text.size() && units < position) units += Utf16Units(NextCodePoint(text, i));
  return i;
}

// The UTF-16 position that starts the character at or after the position (whole characters only).
int Snap(std::string_view text, int position) {
  return Utf16Length(text.substr(0, OffsetOf(text, std::max(position, 0))));
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool ControlHeld() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }
bool ShiftHeld() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }
}  // namespace

bool InputField::Accepts(ContentType type, const std::string& text, char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;  // control characters never enter a one-line field
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsLetter(c);
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == U'-' && text.empty());
    case ContentType::DecimalNumber:
      // Judged one character at a time, so "-.5" passes, while in "5-" the sign is refused.
      return IsDigit(c) || (c == U'-' && text.empty()) || (c == U'.' && text.find('.') == std::string::npos);
  }
  return false;
}

// Accepts sees only the text before the caret, so the checks after it look at the rest of the text
// as well.
bool InputField::AcceptsAt(const std::string& text, std::size_t offset, char32_t c) const {
  if (!Accepts(contentType, text.substr(0, offset), c)) return false;
  const bool numeric = contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber;
  // A sign goes first and only once; a number has one decimal point wherever the caret is.
  if (numeric && c == U'-' && !text.empty() && text.front() == '-') return false;
  // With "-5" and the caret at 0, a 3 is refused, as it would give "3-5".
  if (numeric && offset < text.size() && text[offset] == '-') return false;
  if (contentType == ContentType::DecimalNumber && c == U'.' && text.find('.') != std::string::npos) return false;
  return true;
}

std::string InputField::DisplayText() const {
  if (contentType != ContentType::Password) return text_;
  std::string masked;
  for (std::size_t i = 0; i < text_.size();) {
    NextCodePoint(text_, i);
    Utf8::Append(masked, asteriskChar);
  }
  return masked;
}

void InputField::Set(const std::string& text, bool notify) {
  std::string filtered;
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    // Judged against what was kept so far, so for an integer "x-5" becomes "-5": the x is dropped
    // and the sign still comes first.
    if (!Accepts(contentType, filtered, c)) continue;
    // Stops instead of skipping: with a limit of 3, "ab", an emoji and "c" give "ab", although the
    // c alone would fit.
    if (characterLimit > 0 && units + Utf16Units(c) > characterLimit) break;
    units += Utf16Units(c);
    Utf8::Append(filtered, c);
  }
  if (filtered == text_) return;
  text_ = std::move(filtered);
  caret_ = std::min(caret_, units);
  anchor_ = std::min(anchor_, units);
  UpdateLabel();
  if (notify) onValueChanged.Raise(text_);
}

// The text and the caret must be final before this call, since listeners run here and may call
// back into the field.
void InputField::Changed() {
  Moved();
  UpdateLabel();
  onValueChanged.Raise(text_);
}

void InputField::Moved() { movedAt_ = static_cast<double>(Time::UnscaledTime()); }

void InputField::SetCaretPosition(int position) { SetSelection(position, position); }

// Takes any integers: those out of range go to the nearer end, and one inside a surrogate pair
// goes to the end of its character.
void InputField::SetSelection(int anchor, int focus) {
  const int length = Utf16Length(text_);
  anchor_ = Snap(text_, std::clamp(anchor, 0, length));
  caret_ = Snap(text_, std::clamp(focus, 0, length));
  Moved();
}

void InputField::SelectAll() { SetSelection(0, Utf16Length(text_)); }

void InputField::MoveLeft(bool extend) {
  int target = caret_;
  // Without extend, an arrow only collapses the selection: with 2 to 5 selected, left lands on 2
  // and MoveRight on 5.
  if (HasSelection() && !extend) {
    target = std::min(caret_, anchor_);
  } else if (caret_ > 0) {
    // One whole character back: the start of the character that ends at the caret.
    const std::size_t end = OffsetOf(text_, caret_);
    // A caret above 0 has at least one byte before it, so this does not wrap. The loop then steps
    // back over trailing bytes to the lead byte.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    target = Utf16Length(std::string_view(text_).substr(0, start));
  }
  SetSelection(extend ? anchor_ : target, target);
}

void InputField::MoveRight(bool extend) {
  int target = caret_;
  if (HasSelection() && !extend) {
    target = std::max(caret_, anchor_);
  } else {
    std::size_t i = OffsetOf(text_, caret_);
    if (i < text_.size()) target = caret_ + Utf16Units(NextCodePoint(text_, i));
  }
  SetSelection(extend ? anchor_ : target, target);
}

void InputField::MoveTextStart(bool extend) { SetSelection(extend ? anchor_ : 0, 0); }

void InputField::MoveTextEnd(bool extend) {
  const int end = Utf16Length(text_);
  SetSelection(extend ? anchor_ : end, end);
}

// Tells neither the label nor the listeners; callers follow with Changed.
void InputField::EraseSelection() {
  const int from = std::min(caret_, anchor_);
  const int to = std::max(caret_, anchor_);
  const std::size_t start = OffsetOf(text_, from);
  text_.erase(start, OffsetOf(text_, to) - start);
  caret_ = anchor_ = from;
}

void InputField::Backspace() {
  if (HasSelection()) {
    EraseSelection();
    return Changed();
  }
  // Without this return, Changed would report an edit that did not happen.
  if (caret_ == 0) return;
  MoveLeft(true);
  EraseSelection();
  Changed();
}

void InputField::ForwardDelete() {
  if (HasSelection()) {
    EraseSelection();
    return Changed();
  }
  if (OffsetOf(text_, caret_) >= text_.size()) return;
  MoveRight(true);
  EraseSelection();
  Changed();
}

void InputField::Insert(std::string_view typed) {
  // Each character is its own change, as typing is heard one key at a time.
  for (std::size_t i = 0; i < typed.size();) {
    const char32_t c = NextCodePoint(typed, i);
    // Read again for each character, because listeners run by Changed may move the caret or
    // replace the text.
    const int from = std::min(caret_, anchor_);
    const std::size_t start = OffsetOf(text_, from);
    std::string rest = text_;
    rest.erase(start, OffsetOf(text_, std::max(caret_, anchor_)) - start);
    if (!AcceptsAt(rest, start, c)) continue;
    // Counted without the selection, so a full field can be overtyped: with a limit of 3 and the b
    // of "abc" selected, 2 + 1 fits.
    if (characterLimit > 0 && Utf16Length(rest) + Utf16Units(c) > characterLimit) continue;
    // The selection goes only once a character really takes its place.
    std::string encoded;
    Utf8::Append(encoded, c);
    rest.insert(start, encoded);
    text_ = std::move(rest);
    caret_ = anchor_ = from + Utf16Units(c);
    Changed();
  }
}

bool InputField::CaretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0.0f) return true;
  const double since = static_cast<double>(Time::UnscaledTime()) - movedAt_;
  // Counted in blinks, with the caret shown in the first half of each: at 0.85 a second, about
  // 0.59 s on and 0.59 s off. A fresh move gives phase 0, which is visible.
  const double phase = since * static_cast<double>(caretBlinkRate);
  return phase - std::floor(phase) < 0.5;
}

int InputField::DisplayPosition(int position) const {
  if (contentType != ContentType::Password) return position;
  // In "a", an emoji and "b", position 3 has two characters before it, so with a one-unit mask it
  // falls at 2.
  const std::size_t end = OffsetOf(text_, position);
  int characters = 0;
  for (std::size_t i = 0; i < end;) {
    NextCodePoint(text_, i);
    ++characters;
  }
  return characters * Utf16Units(asteriskChar);
}

void InputField::UpdateLabel() {
  if (auto* label = textComponent.Get()) label->SetText(DisplayText());
  if (auto* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

namespace {
// The caret's rectangle follows the label's, so the two share one space.
void FollowLabel(RectTransform& caret, const RectTransform& label) {
  caret.SetAnchorMin(label.AnchorMin());
  caret.SetAnchorMax(label.AnchorMax());
  caret.SetPivot(label.Pivot());
  caret.SetAnchoredPosition(label.AnchoredPosition());
  caret.SetSizeDelta(label.SizeDelta());
  caret.Transform().SetLocalRotation(label.Transform().LocalRotation());
  caret.Transform().SetLocalScale(label.Transform().LocalScale());
}
}  // namespace

InputFieldCaret* InputField::CaretGraphic() const { return caretGraphic_.Get(); }

void InputField::EnsureCaretGraphic() {
  auto* label = textComponent.Get();
  if (label == nullptr) return;
  // A copy of a field whose label lies outside the copied tree still names the original's caret.
  if (auto* existing = caretGraphic_.Get(); existing != nullptr && existing->field.Get() == this) return;
  // A sibling just before the label, so the selection lies under the letters.
  auto* parent = label->Transform().Parent();
  auto& caret = SceneObject::Create(std::string(InputFieldCaret::kObjectName));
  if (parent != nullptr) {
    caret.Transform().SetParent(parent, false);
    caret.Transform().SetSiblingIndex(label->Transform().GetSiblingIndex());
    FollowLabel(EnsureRectTransform(caret), label->GetRectTransform());
  } else {
    // A label without a parent has no place for a sibling, so the caret becomes its child and
    // stretches over it.
    caret.Transform().SetParent(&label->Transform(), false);
    auto& rect = EnsureRectTransform(caret);
    rect.SetPivot(label->GetRectTransform().Pivot());
    rect.Stretch();
  }
  auto& graphic = caret.AddComponent<InputFieldCaret>();
  graphic.field = this;
  graphic.raycastTarget = false;
  caretGraphic_ = &graphic;
}

// Copies the label's rectangle each frame while focused, so the caret keeps up when the label
// moves or resizes. A caret that is the label's child needs no copying.
void InputField::LateUpdate() {
  auto* caret = caretGraphic_.Get();
  auto* label = textComponent.Get();
  if (!focused_ || caret == nullptr || label == nullptr || caret->field.Get() != this) return;
  if (caret->Transform().Parent() == label->Transform().Parent()) {
    FollowLabel(caret->GetRectTransform(), label->GetRectTransform());
  }
}

void InputField::ActivateInputField() {
  // The focused_ test keeps a second click from overwriting originalText_ or moving the caret.
  if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  originalText_ = text_;
  MoveTextEnd(false);
  EnsureCaretGraphic();
  if (auto* events = EventSystem::Current(); events != nullptr && events->SelectedObject() != &GameObject()) {
    events->SetSelectedObject(&GameObject());
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again does not raise it twice.
  focused_ = false;
  anchor_ = caret_;
  onEndEdit.Raise(text_);
}

void InputField::EndEdit(bool submit) {
  // Comes first, so a deselect callback set off below finds the field unfocused and raises nothing
  // more.
  DeactivateInputField();
  if (submit) onSubmit.Raise(text_);
  // A listener may have selected another object by now, and that choice is kept.
  if (auto* events = EventSystem::Current(); events != nullptr && events->SelectedObject() == &GameObject()) {
    events->SetSelectedObject(nullptr);
  }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  if (!IsInteractable()) return EndEdit(false);
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // Listeners hear onValueChanged if the text differs, then onEndEdit with the restored text.
    Set(originalText_, true);
    return EndEdit(false);
  }
  const bool shift = ShiftHeld();
  if (ControlHeld() && Input::GetKeyDown(KeyCode::A)) SelectAll();
  if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveLeft(shift);
  if (Input::GetKeyDown(KeyCode::RightArrow)) MoveRight(shift);
  if (Input::GetKeyDown(KeyCode::Home)) MoveTextStart(shift);
  if (Input::GetKeyDown(KeyCode::End)) MoveTextEnd(shift);
  if (Input::GetKeyDown(KeyCode::Delete)) ForwardDelete();
  // Backspace and enter are taken from this string and not from key states, so they keep their
  // order among the characters typed in the same frame.
  const std::string* typed = &Input::InputString();
  if (auto* events = EventSystem::Current()) {
    if (auto* module = events->GetComponent<StandaloneInputModule>(); module != nullptr && module->Input() != nullptr) {
      typed = &module->Input()->InputString();
    }
  }
  const std::string text = *typed;  // listeners below may feed more input
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    if (c == U'\b') {
      Backspace();
    } else if (c == U'\n' || c == U'\r') {
      return EndEdit(true);
    } else {
      Insert(std::string_view(text).substr(at, i - at));
    }
    // A listener may have ended the edit, and the remaining characters must not enter an unfocused
    // field.
    if (!focused_) return;
  }
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

// Needed even when the text is empty: Set returns early if nothing changes, so it would not bring
// the placeholder up to date.
void InputField::Start() { UpdateLabel(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::RemapReferences(const RefRemap& remap) {
  Selectable::RemapReferences(remap);
  remap(textComponent);
  remap(placeholder);
  remap(caretGraphic_);
}

}  // namespace Engine
