#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

// One line of editable text. A click focuses it; while focused it takes the text typed each frame
// (backspace removes the last character, enter ends the edit, escape ends it and restores the text
// it had when focus came). Characters the content type does not allow and characters beyond the
// limit are dropped.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

  // 0: no limit. Counted in UTF-16 code units, as the text's length is everywhere.
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  char32_t asteriskChar = U'*';
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  const std::string& Text() const { return text_; }
  // Filtered and cut to the limit like typed text; listeners hear only real changes.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  // What is shown: the text, or one mask character per character for passwords.
  std::string DisplayText() const;

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnUpdateSelected() override;
  void OnDeselect() override;

  // The characters that content type accepts at the end of this text.
  static bool Accepts(ContentType type, const std::string& text, char32_t character);

 protected:
  void OnDisable() override;

 private:
  void Set(const std::string& text, bool notify);
  void Append(char32_t character);
  void Backspace();
  void EndEdit(bool submit);

  std::string text_;
  std::string originalText_;
  bool focused_ = false;
};

}  // namespace Engine
