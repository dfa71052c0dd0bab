/*
 * Checks that texts in a default font change to a replacement font when the active language is on
 * a list of unsupported ones. The fixture registers the framework modules and writes a config with
 * two languages; StartIn then starts the framework and picks a language. That has to happen before
 * the panel is activated, since activation is when the replacer reads the language. Fonts lists
 * the font names in the order in which Panel made the texts.
 */
#include "game/foundation/widgets/localization_font_replacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "tests/framework/startup/startup_fixture.h"

namespace {

constexpr const char* kLocalizationNode = R"("localization":{
  "languages":[{"name":"English"},{"name":"Japanese"}],
  "languageTranslationsCollection":{"english":{"title":"Garage"},"japanese":{"title":"Garage"}}})";

// A real framework run, so the replacer reads the active language as the game does.
class LocalizationFontReplacerTest : public Velmora::Testing::StartupTest {
 protected:
  LocalizationFontReplacerTest() {
    registry_.RegisterModules(Velmora::FrameworkModules());
    WriteConfig("", kLocalizationNode);
    Velmora::Exceptions::Initialize(nullptr);
  }

  void StartIn(const std::string& language) {
    Velmora::Core::Initialize();
    ASSERT_NE(Velmora::Core::Localization(), nullptr);
    Velmora::Core::Localization()->SetActiveLanguage(std::string_view(language));
  }

  // A panel holding texts in the main font, another font, and the main font on an inactive child.
  Engine::SceneObject& Panel() {
    auto& panel = Engine::SceneObject::Create("Panel");
    // The panel stays inactive while it is built, so the replacer's fonts and language list are
    // filled in before activation sets it to work.
    panel.SetActive(false);
    for (const char* font : {"Main.ttf", "Icons.ttf", "Main.ttf"}) {
      auto& child = Engine::SceneObject::Create("Label");
      child.Transform().SetParent(&panel.Transform());
      texts.push_back(&child.AddComponent<Engine::Text>());
      texts.back()->Settings().fontName = font;
    }
    // This text stays inactive when the panel is switched on, so its font changes only if the
    // replacer's search takes in inactive children.
    texts.back()->GameObject().SetActive(false);
    auto& replacer = panel.AddComponent<LocalizationFontReplacer>();
    replacer.defaultFontAsset = "Main.ttf";
    replacer.replaceFontAsset = "NotoSansCJK.ttf";
    replacer.unsupportedLanguages = {"Japanese", "Korean"};
    return panel;
  }

  std::vector<std::string> Fonts() const {
    std::vector<std::string> fonts;
    for (const auto* text : texts) fonts.push_back(text->Settings().fontName);
    return fonts;
  }

  std::vector<Engine::Text*> texts;
};

TEST_F(LocalizationFontReplacerTest, AListedLanguageSwapsOnlyTheDefaultFontInactiveTextsIncluded) {
  StartIn("Japanese");
  Panel().SetActive(true);
  EXPECT_EQ(Fonts(), (std::vector<std::string>{"NotoSansCJK.ttf", "Icons.ttf", "NotoSansCJK.ttf"}));
}

TEST_F(LocalizationFontReplacerTest, AnotherLanguageChangesNothingAndALaterSwitchIsNotFollowed) {
  StartIn("English");
  Panel().SetActive(true);
  // The language is read once, on activation: switching to a listed one afterwards leaves the main
  // font in place.
  Velmora::Core::Localization()->SetActiveLanguage(std::string_view("Japanese"));
  EXPECT_EQ(Fonts(), (std::vector<std::string>{"Main.ttf", "Icons.ttf", "Main.ttf"}));
}

}  // namespace
