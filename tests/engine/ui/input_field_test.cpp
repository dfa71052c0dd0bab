/*
 * Drives an InputField with simulated keyboard and mouse input and checks its text, caret,
 * selection, notifications and drawn mesh. The fixture puts the field on a canvas and records its
 * change and end-of-edit events, while its helpers feed input inside frames, so the result can be
 * read as soon as a helper returns. Typed text takes effect once the field has focus, gained by a
 * click or by ActivateInputField. Two tests walk tables of cases over one shared field, so their
 * loops end the edit between cases.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/input_field_caret.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    auto& canvas = MakeCanvas();
    auto& box = MakeElement<Image>(canvas, "Name", {0, 0}, {200, 40});
    field = &box.GameObject().AddComponent<InputField>();
    // Both listeners capture this, so the field must not raise them once the vectors below are
    // gone.
    field->onValueChanged += [this](const std::string& text) { changes.push_back(text); };
    field->onEndEdit += [this](const std::string& text) { ended.push_back(text); };
  }
  // The whole string arrives within a single frame, control characters included: \b acts as
  // backspace and \n as enter.
  void Type(const std::string& text) {
    Frame([&] { Input::TypeText(text); });
  }
  // Down and up fall in separate frames, so the press is handled before the release arrives.
  void PressKey(KeyCode key) {
    Frame([&] { Input::PressKey(key); });
    Frame([&] { Input::ReleaseKey(key); });
  }
  // A key pressed while a modifier is held, as the keyboard gives it.
  void PressWith(KeyCode modifier, KeyCode key) {
    // The modifier goes down a frame before the key and comes up a frame after it, four frames in
    // all, so it is held throughout the key press.
    Frame([&] { Input::PressKey(modifier); });
    PressKey(key);
    Frame([&] { Input::ReleaseKey(modifier); });
  }

  InputField* field;
  std::vector<std::string> changes;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEnterEndsTheEdit) {
  Type("ignored");
  EXPECT_EQ(field->Text(), "");
  Click(ScreenCenter({0, 0}));
  ASSERT_TRUE(field->IsFocused());
  Type("ab");
  Type("c\bd");
  EXPECT_EQ(field->Text(), "abd");
  // Changes are reported per character, not per frame: c\bd arrives in one frame yet gives abc, ab
  // and abd.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc", "ab", "abd"}));
  Type("\nlost");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(field->Text(), "abd") << "what follows enter in the same frame is not typed";
  EXPECT_EQ(ended, (std::vector<std::string>{"abd"}));
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndClickingElsewhereEndsTheEdit) {
  field->SetTextWithoutNotify("Anna");
  Click(ScreenCenter({0, 0}));
  Type("bel");
  // Escape goes back to the text held when focus was gained, so Annabel becomes Anna again.
  PressKey(KeyCode::Escape);
  EXPECT_EQ(field->Text(), "Anna");
  EXPECT_FALSE(field->IsFocused());

  Click(ScreenCenter({0, 0}));
  // The click puts the caret at the end, so the mark is appended.
  Type("!");
  // The box reaches 100 sideways and 20 up and down from the centre, so this point lies outside
  // it.
  Click(ScreenCenter({300, 200}));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.back(), "Anna!");
}

// A limit of 0 means no limit. The expected text must hold for typing and for SetText alike.
struct FilterCase {
  const char* name;
  InputField::ContentType type;
  int limit;
  std::string typed;
  std::string expected;
};

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTypedText) {
  using T = InputField::ContentType;
  // Integers keep a leading minus and drop later ones, so -12-3a4 becomes -1234; decimals keep the
  // first point. In the last case a takes one unit and the emoji two, which fills the limit of 3
  // and leaves no room for bc. That literal is split because b and c are hex digits and would
  // otherwise extend the \x80 escape.
  const FilterCase cases[] = {
      {"standard keeps everything printable", T::Standard, 0, "Hé llo\t", "Hé llo"},
      {"integer", T::IntegerNumber, 0, "-12-3a4", "-1234"},
      {"decimal", T::DecimalNumber, 0, "3.1.4x", "3.14"},
      {"alphanumeric", T::Alphanumeric, 0, "R2-D2 !", "R2D2"},
      {"limit", T::Standard, 3, "abcdef", "abc"},
      {"limit counts UTF-16 units", T::Standard, 3, "a\xF0\x9F\x98\x80" "bc", "a\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old text is cleared before the new type and limit are set, so nothing from the previous
    // case counts towards this one.
    field->SetTextWithoutNotify("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->ActivateInputField();
    Type(c.typed);
    EXPECT_EQ(field->Text(), c.expected);
    field->SetText(c.typed);
    EXPECT_EQ(field->Text(), c.expected) << "set text is filtered the same way";
    field->DeactivateInputField();
  }
}

// One thing the player does: a key (with shift or control held), or text typed.
struct Edit {
  // A step with text leaves the key at None. The loop below looks at typed first, so a key given
  // along with text would be ignored.
  KeyCode key = KeyCode::None;
  std::string typed;
  KeyCode modifier = KeyCode::None;
};
Edit Key(KeyCode key) { return {key, "", KeyCode::None}; }
Edit Shift(KeyCode key) { return {key, "", KeyCode::LeftShift}; }
Edit Typed(std::string text) { return {KeyCode::None, std::move(text), KeyCode::None}; }

struct EditCase {
  const char* name;
  std::string start;
  std::vector<Edit> edits;
  std::string text;
  // Caret and anchor count UTF-16 units, and equal values mean that nothing is selected. Shift+End
  // after Home in abc leaves the caret at 3 and the anchor at 0.
  int caret;
  int anchor;
  InputField::ContentType type = InputField::ContentType::Standard;
  int limit = 0;
};

TEST_F(InputFieldTest, TheCaretMovesSelectsAndEditsWhereThePlayerPutsIt) {
  using K = KeyCode;
  const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 units
  // Collapsing a selection goes to its edge without a further step: in abcd two shifted lefts
  // select 2 to 4, and a plain left then lands on 2, not 1. Around the emoji the caret goes from 4
  // to 3 to 1, and delete takes both units. With the sign, the second minus is refused, and so is
  // a 5 typed in front of the first. Under the limit of 3, X replaces the selected c and Y finds
  // no room.
  const EditCase cases[] = {
      {"typing goes in at the caret", "abc", {Key(K::LeftArrow), Typed("X")}, "abXc", 3, 3},
      {"home then delete takes the first character", "abc", {Key(K::Home), Key(K::Delete)}, "bc", 0, 0},
      {"shift stretches the selection and typing replaces it", "abc",
       {Shift(K::LeftArrow), Shift(K::LeftArrow), Typed("Z")}, "aZ", 2, 2},
      {"backspace takes the selection", "hello", {Key(K::Home), Shift(K::RightArrow), Shift(K::RightArrow), Typed("\b")},
       "llo", 0, 0},
      {"ctrl+A selects everything", "old", {{K::A, "", K::LeftControl}, Typed("new")}, "new", 3, 3},
      {"left without shift collapses the selection at its start", "abcd",
       {Shift(K::LeftArrow), Shift(K::LeftArrow), Key(K::LeftArrow)}, "abcd", 2, 2},
      {"right without shift collapses it at its end", "abcd",
       {Key(K::Home), Shift(K::RightArrow), Key(K::RightArrow)}, "abcd", 1, 1},
      {"shift+end from home selects all of it", "abc", {Key(K::Home), Shift(K::End)}, "abc", 3, 0},
      {"the caret steps over a whole character", "a" + smile + "b",
       {Key(K::LeftArrow), Key(K::LeftArrow), Key(K::Delete)}, "ab", 1, 1},
      {"nothing to take at either end", "ab", {Key(K::Home), Typed("\b"), Key(K::End), Key(K::Delete)}, "ab", 2, 2},
      {"a sign only first and only once", "12", {Key(K::Home), Typed("-"), Typed("-"), Key(K::Home), Typed("5")}, "-12", 0, 0,
       InputField::ContentType::IntegerNumber},
      {"a selection makes room under the limit", "abc", {Shift(K::LeftArrow), Typed("XY")}, "abX", 3, 3,
       InputField::ContentType::Standard, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ending the previous edit first makes the activation below a fresh one, which puts the caret
    // at the end of the start text. The expected positions are counted from there.
    field->DeactivateInputField();
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->SetTextWithoutNotify(c.start);
    field->ActivateInputField();
    for (const auto& edit : c.edits) {
      if (!edit.typed.empty()) {
        Type(edit.typed);
      } else if (edit.modifier != KeyCode::None) {
        PressWith(edit.modifier, edit.key);
      } else {
        PressKey(edit.key);
      }
    }
    EXPECT_EQ(field->Text(), c.text);
    EXPECT_EQ(field->CaretPosition(), c.caret);
    EXPECT_EQ(field->SelectionAnchorPosition(), c.anchor);
  }
  field->DeactivateInputField();  // its end-of-edit listeners go with the fixture
}

TEST_F(InputFieldTest, AFocusedFieldDrawsItsSelectionAndABlinkingCaretAtItsText) {
  auto& label = MakeElement<Text>(*field, "Label", {0, 0}, {180, 30});
  label.Settings().fontSize = 20;
  auto& hint = MakeElement<Text>(*field, "Hint", {0, 0}, {180, 30});
  field->textComponent = &label;
  field->placeholder = &hint;
  // The type is set before the text, so the label gets the mask and not the letters. It goes back
  // to Standard further down, because the caret checks need real letters.
  field->contentType = InputField::ContentType::Password;
  field->SetText("abc");
  EXPECT_EQ(label.GetText(), "***") << "the label shows what the field displays";
  EXPECT_FALSE(hint.Enabled());
  field->SetText("");
  EXPECT_TRUE(hint.Enabled()) << "the hint shows while the field is empty";
  field->contentType = InputField::ContentType::Standard;

  field->SetText("ab");
  Click(ScreenCenter({0, 0}));
  EXPECT_EQ(field->CaretPosition(), 2) << "focus puts the caret at the end";
  Type("c");
  auto* caret = field->CaretGraphic();
  ASSERT_NE(caret, nullptr);
  const auto typing = caret->BuildMesh();
  ASSERT_EQ(typing.vertices.size(), 4u) << "the caret alone";
  // The right edge of the last letter is its origin plus its advance. Vertices 0 and 2 are
  // opposite corners of the caret's quad, so the mean of their x is the middle of the caret.
  const float end = label.Characters().back().origin.x + label.Characters().back().advance;
  EXPECT_NEAR((typing.vertices[0].position.x + typing.vertices[2].position.x) / 2, end, 0.01f) << "after the last letter";
  EXPECT_EQ(typing.vertices[0].color, field->caretColor);

  PressWith(KeyCode::LeftControl, KeyCode::A);
  const auto selected = caret->BuildMesh();
  // Four vertices make one quad. The selection comes first, so vertices 0 and 2 span it from the
  // first letter's left edge to the last letter's right edge.
  ASSERT_EQ(selected.vertices.size(), 8u) << "the selection and the caret";
  EXPECT_NEAR(selected.vertices[0].position.x, label.Characters().front().origin.x, 0.01f);
  EXPECT_NEAR(selected.vertices[2].position.x, end, 0.01f);
  EXPECT_EQ(selected.vertices[0].color, field->selectionColor);

  // 0.6 seconds at 60 frames a second is 36 frames.
  Frames(static_cast<int>(0.6 / (1.0 / 60.0)));  // past half a blink
  EXPECT_EQ(caret->BuildMesh().vertices.size(), 4u) << "the caret is off, the selection stays";
  Click(ScreenCenter({300, 200}));
  EXPECT_TRUE(caret->BuildMesh().vertices.empty()) << "nothing without focus";
}

TEST_F(InputFieldTest, PasswordShowsMaskCharacters) {
  field->contentType = InputField::ContentType::Password;
  // The accented letter is one character but more than one byte in UTF-8, so three mask characters
  // show that characters are counted, not bytes.
  field->SetText("sé7");
  EXPECT_EQ(field->Text(), "sé7");
  EXPECT_EQ(field->DisplayText(), "***");
}

}  // namespace
}  // namespace Engine::Testing
