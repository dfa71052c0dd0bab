#include "framework/localization/ui_text_target.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_text_component.h"
#include "tests/framework/localization/localized_startup_fixture.h"

namespace Velmora::Testing {
namespace {

constexpr const char* kLocalizationNode = R"("localization":{
  "languages":[{"name":"English"},{"name":"German"},{"name":"Hebrew","rightToLeft":true}],
  "languageTranslationsCollection":{
    "english":{"title":"Garage","greeting":"Hello {0}"},
    "german":{"title":"Werkstatt","greeting":"Hallo {0}"},
    "hebrew":{"title":"מוסך ABC","greeting":"שלום {0}"}}})";

// A real framework run with the localization service, and labels on a canvas in its world.
class UiTextTargetTest : public LocalizedStartupTest {
 protected:
  UiTextTargetTest() : LocalizedStartupTest(kLocalizationNode) {}

  void StartFramework() {
    LocalizedStartupTest::StartFramework();
    if (HasFatalFailure()) return;
    canvas_ = &Engine::SceneObject::Create("Canvas").AddComponent<Engine::Canvas>();
  }

  // An interface label with its adapter and a localized text component on one object.
  Localization::LocalizedUiText& MakeLabel(const std::string& name, Engine::Text*& label) {
    auto& object = Engine::SceneObject::Create(name);
    object.Transform().SetParent(&canvas_->Transform(), false);
    Engine::EnsureRectTransform(object).SetSizeDelta({300.0f, 40.0f});
    label = &object.AddComponent<Engine::Text>();
    object.AddComponent<Localization::UiTextTarget>();
    return object.AddComponent<Localization::LocalizedUiText>();
  }

  Engine::Canvas* canvas_ = nullptr;
};

TEST_F(UiTextTargetTest, TheLabelShowsTheTranslationAndFollowsSwitches) {
  StartFramework();
  Engine::Text* title = nullptr;
  Engine::Text* greeting = nullptr;
  MakeLabel("title", title).localizedText.SetLocalizedStringKey(std::string("title"));
  auto& second = MakeLabel("greeting", greeting);
  second.localizedText.SetLocalizedStringKey(std::string("greeting"));
  second.localizedText.SetRawStringParameter(0, "Ann");
  world_.StepFrame(0.02);
  EXPECT_EQ(title->GetText(), "Garage");
  EXPECT_EQ(greeting->GetText(), "Hello Ann");

  struct Case {
    const char* language;
    const char* title;
    const char* greeting;
  };
  // Right-to-left texts go to the label in logical order: its layout puts them in visual order.
  const Case cases[] = {
      {"German", "Werkstatt", "Hallo Ann"},
      {"Hebrew", "מוסך ABC", "שלום Ann"},
      {"English", "Garage", "Hello Ann"},
  };
  for (const auto& c : cases) {
    Core::Localization()->SetActiveLanguage(std::string_view(c.language));
    EXPECT_EQ(title->GetText(), c.title) << c.language;
    EXPECT_EQ(greeting->GetText(), c.greeting) << c.language;
  }

  // The label puts the logical text in visual order itself: the first letter of the Hebrew word is
  // drawn right of its last one, which a text already reversed would undo.
  Core::Localization()->SetActiveLanguage(std::string_view("Hebrew"));
  const Engine::LaidOutCharacter* first = nullptr;
  const Engine::LaidOutCharacter* last = nullptr;
  for (const auto& character : title->Characters()) {
    if (character.codePoint == U'\u05DE') first = &character;
    if (character.codePoint == U'\u05DA') last = &character;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_GT(first->quad.x, last->quad.x);
  Core::Localization()->SetActiveLanguage(std::string_view("English"));

  // A parameter changed at run time reaches the label at once.
  second.localizedText.SetRawStringParameter(0, "Bob");
  EXPECT_EQ(greeting->GetText(), "Hello Bob");
}

TEST_F(UiTextTargetTest, WithoutALabelTheAdapterWarnsOnceAndNothingBreaks) {
  StartFramework();
  auto& object = Engine::SceneObject::Create("bare");
  object.AddComponent<Localization::UiTextTarget>();
  object.AddComponent<Localization::LocalizedUiText>().localizedText.SetLocalizedStringKey(std::string("title"));
  world_.StepFrame(0.02);
  Core::Localization()->SetActiveLanguage(std::string_view("German"));
  int warnings = 0;
  for (const auto& entry : logs_.Entries()) {
    if (entry.message.find("has no UI Text") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);

  // A label added later is found on the next switch.
  auto& label = object.AddComponent<Engine::Text>();
  Core::Localization()->SetActiveLanguage(std::string_view("English"));
  EXPECT_EQ(label.GetText(), "Garage");
}

}  // namespace
}  // namespace Velmora::Testing
