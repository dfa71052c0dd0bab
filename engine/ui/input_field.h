#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Graphic;
class InputFieldCaret;
class Text;

// One line of editable text. A click focuses it and puts the caret at the end; while focused it
// takes the text typed each frame at the caret (replacing the selection), and the keys: left and
// right move the caret by a character, home and end to either end (with shift they stretch the
// selection), backspace and delete remove the selection or the character before or after the
// caret, ctrl+A selects everything, enter ends the edit, escape ends it and restores the text it
// had when focus came. Characters the content type does not allow and characters beyond the limit
// are dropped.
//
// Positions (caret, selection) count UTF-16 code units, as the text's length does everywhere, and
// always fall between whole characters. The text component shows DisplayText(); while focused a
// "Caret" object just before it (its sibling, on the same rectangle) draws the selection under the
// letters and the blinking caret.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

  // 0: no limit. Counted in UTF-16 code units, as the text's length is everywhere.
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  char32_t asteriskChar = U'*';
  Ref<Engine::Text> textComponent;
  // Shown while the text is empty.
  Ref<Graphic> placeholder;
  // Blinks a second; 0 keeps the caret on.
  float caretBlinkRate = 0.85f;
  float caretWidth = 1.0f;
  Color caretColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
  Color selectionColor{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  const std::string& Text() const { return text_; }
  // Filtered and cut to the limit like typed text; listeners hear only real changes. The caret
  // and the selection stay where they were, kept inside the new text.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  // What is shown: the text, or one mask character per character for passwords.
  std::string DisplayText() const;

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  int CaretPosition() const { return caret_; }
  // Moves the caret and drops the selection.
  void SetCaretPosition(int position);
  int SelectionAnchorPosition() const { return anchor_; }
  int SelectionFocusPosition() const { return caret_; }
  void SetSelection(int anchor, int focus);
  bool HasSelection() const { return anchor_ != caret_; }
  void SelectAll();
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveTextStart(bool extend);
  void MoveTextEnd(bool extend);
  // The keys' edits: the selection, or one character before or after the caret.
  void Backspace();
  void ForwardDelete();
  // Types text at the caret, as the keyboard does (filtered, limited, replacing the selection).
  void Insert(std::string_view typed);
  // Seconds since the caret last moved, on the unscaled clock: the caret shows steadily while the
  // player types and blinks when they stop.
  bool CaretVisible() const;
  // Where a position of the text falls in DisplayText() (they differ for masked passwords).
  int DisplayPosition(int position) const;
  // The graphic that draws the caret and the selection, once the field has been focused.
  InputFieldCaret* CaretGraphic() const;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnUpdateSelected() override;
  void OnDeselect() override;

  // The characters that content type accepts at the end of this text.
  static bool Accepts(ContentType type, const std::string& text, char32_t character);

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  void Set(const std::string& text, bool notify);
  // Whether the character may go in at the byte offset of `text` (the text without its selection).
  bool AcceptsAt(const std::string& text, std::size_t offset, char32_t character) const;
  void EraseSelection();
  void Changed();
  void Moved();
  void UpdateLabel();
  void EnsureCaretGraphic();
  void EndEdit(bool submit);

  std::string text_;
  std::string originalText_;
  bool focused_ = false;
  int caret_ = 0;
  int anchor_ = 0;
  double movedAt_ = 0.0;
  Ref<InputFieldCaret> caretGraphic_;
};

}  // namespace Engine
