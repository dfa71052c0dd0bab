#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/text/utf8.h"

namespace Engine {

namespace {
// Decodes one code point at `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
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

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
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
      return IsDigit(c) || (c == U'-' && text.empty()) || (c == U'.' && text.find('.') == std::string::npos);
  }
  return false;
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
    if (!Accepts(contentType, filtered, c)) continue;
    if (characterLimit > 0 && units + Utf16Units(c) > characterLimit) break;
    units += Utf16Units(c);
    Utf8::Append(filtered, c);
  }
  if (filtered == text_) return;
  text_ = std::move(filtered);
  if (notify) onValueChanged.Raise(text_);
}

void InputField::Append(char32_t c) {
  if (!Accepts(contentType, text_, c)) return;
  if (characterLimit > 0 && Utf16Length(text_) + Utf16Units(c) > characterLimit) return;
  Utf8::Append(text_, c);
  onValueChanged.Raise(text_);
}

void InputField::Backspace() {
  if (text_.empty()) return;
  std::size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  text_.erase(cut);
  onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  originalText_ = text_;
  if (auto* events = EventSystem::Current(); events != nullptr && events->SelectedObject() != &GameObject()) {
    events->SetSelectedObject(&GameObject());
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Raise(text_);
}

void InputField::EndEdit(bool submit) {
  DeactivateInputField();
  if (submit) onSubmit.Raise(text_);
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
    Set(originalText_, true);
    return EndEdit(false);
  }
  const std::string* typed = &Input::InputString();
  if (auto* events = EventSystem::Current()) {
    if (auto* module = events->GetComponent<StandaloneInputModule>(); module != nullptr && module->Input() != nullptr) {
      typed = &module->Input()->InputString();
    }
  }
  const std::string text = *typed;  // listeners below may feed more input
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == U'\b') {
      Backspace();
    } else if (c == U'\n' || c == U'\r') {
      return EndEdit(true);
    } else {
      Append(c);
    }
    if (!focused_) return;
  }
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace Engine
