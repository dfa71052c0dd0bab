#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    auto& canvas = MakeCanvas();
    auto& box = MakeElement<Image>(canvas, "Name", {0, 0}, {200, 40});
    field = &box.GameObject().AddComponent<InputField>();
    field->onValueChanged += [this](const std::string& text) { changes.push_back(text); };
    field->onEndEdit += [this](const std::string& text) { ended.push_back(text); };
  }
  void Type(const std::string& text) {
    Frame([&] { Input::TypeText(text); });
  }
  void PressKey(KeyCode key) {
    Frame([&] { Input::PressKey(key); });
    Frame([&] { Input::ReleaseKey(key); });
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
  PressKey(KeyCode::Escape);
  EXPECT_EQ(field->Text(), "Anna");
  EXPECT_FALSE(field->IsFocused());

  Click(ScreenCenter({0, 0}));
  Type("!");
  Click(ScreenCenter({300, 200}));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.back(), "Anna!");
}

struct FilterCase {
  const char* name;
  InputField::ContentType type;
  int limit;
  std::string typed;
  std::string expected;
};

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTypedText) {
  using T = InputField::ContentType;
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

TEST_F(InputFieldTest, PasswordShowsMaskCharacters) {
  field->contentType = InputField::ContentType::Password;
  field->SetText("sé7");
  EXPECT_EQ(field->Text(), "sé7");
  EXPECT_EQ(field->DisplayText(), "***");
}

}  // namespace
}  // namespace Engine::Testing
