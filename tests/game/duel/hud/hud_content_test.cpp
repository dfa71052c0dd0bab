/*
 * Builds the whole in-match display with AddHud inside a real framework run and checks what comes
 * out: which windows exist, which start hidden, which graphics take presses and what the buttons
 * do. Build has to run first in a fixture test, since it starts the framework and makes the canvas
 * root the windows hang under. The tests then reach windows through their Instance or by searching
 * under that root, press buttons directly and step frames to let the windows move. The final test
 * needs no scene and reads the shipped translations from the source tree.
 */
#include "game/content/hud_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/duel/hud/boost_refil_ui.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/hud/dynamic_objects_window.h"
#include "game/duel/hud/emoji_window.h"
#include "game/duel/hud/gameplay_window.h"
#include "game/duel/hud/give_instant_boosts_window.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/info_message.h"
#include "game/duel/hud/speedometer.h"
#include "game/duel/hud/start_mini_game_window.h"
#include "game/duel/player/boost_refils.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "tests/game/game_framework_fixture.h"

namespace {

using Engine::SceneObject;

// The display as the gameplay scene builds it, in a real framework run with the shipped sprites.
class HudContentTest : public GameTesting::GameFrameworkTest {
 protected:
  // Clearing the override makes DataPath name the shipped resources; the path is read in that
  // moment and the run's own folder is set again before copying. The sprites must be in the run's
  // folder before Build, as the display loads them from there.
  HudContentTest() {
    const auto runResources = root_ / "resources";
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    Engine::AppPaths::SetResourcesDirectory(runResources);
    std::filesystem::copy(shipped / "Hud", runResources / "Hud", std::filesystem::copy_options::recursive);
    // The gift is laid out with the screens' sprites.
    std::filesystem::copy(shipped / "Screens", runResources / "Screens", std::filesystem::copy_options::recursive);
    Engine::Screen::SetSize(1080, 1920);
  }
  // The screen size is shared by the whole process, so it is put back for the tests that follow.
  ~HudContentTest() override { Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight); }

  // The order matters: the remote settings are written before the framework starts and fetches
  // them, and the transitions manager and the canvas exist before AddHud builds the windows. The
  // closing frame lets the set-up finish before a test looks.
  void Build() {
    WriteRemote("{}");
    StartUntilRemoteReady();
    Fetch();
    SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    auto& root = SceneObject::Create("CanvasRoot");
    root.AddComponent<Engine::Canvas>();
    canvasRoot = &root;
    // What the framework's start said is its own business; what follows is the display's.
    logs_.Clear();
    Game::Content::AddHud(root);
    world_.StepFrames(1, 0.02);
  }

  SceneObject* canvasRoot = nullptr;
};

TEST_F(HudContentTest, EveryWindowIsBuiltUnderTheCanvasRootAndSetUp) {
  Build();
  auto* labels = Game::UI::DynamicObjectsWindow::Instance();
  auto* miniGame = Game::UI::StartMiniGameWindow::Instance();
  auto* gift = Game::UI::GiveInstantBoostsWindow::Instance();
  auto* message = Game::UI::InfoMessage::Instance();
  auto* picker = Game::Level::EmojiWindow::Instance();
  ASSERT_NE(labels, nullptr);
  ASSERT_NE(miniGame, nullptr);
  ASSERT_NE(gift, nullptr);
  ASSERT_NE(message, nullptr);
  ASSERT_NE(picker, nullptr);
  // The windows have different types, so the list is spelled out as pointers to their common base.
  for (const Utils::UI::Window* window :
       std::initializer_list<const Utils::UI::Window*>{labels, miniGame, gift, message, picker}) {
    EXPECT_TRUE(window->Transform().IsChildOf(canvasRoot->Transform())) << window->GameObject().Name();
  }
  EXPECT_FALSE(miniGame->IsHidden()) << "shown at its set-up";
  EXPECT_TRUE(labels->IsHidden());
  EXPECT_TRUE(gift->IsHidden());
  EXPECT_TRUE(message->IsHidden());
  EXPECT_TRUE(picker->IsHidden());
  ASSERT_NE(miniGame->StartIndicator(), nullptr);
  EXPECT_FALSE(miniGame->StartIndicator()->GameObject().ActiveSelf()) << "the needle waits hidden";
  // Build wrote an empty remote object, so no mode is named and the mini game stays off.
  EXPECT_EQ(miniGame->Mode(), Game::UI::StartMiniGameWindow::MiniGameMode::Off) << "no remote mode";
  // The log was cleared just before AddHud, so an error found here was raised while the display
  // was being built or in its first frame.
  for (const auto& entry : logs_.Entries()) {
    EXPECT_NE(entry.kind, Engine::LogKind::Error) << entry.message;
    EXPECT_NE(entry.kind, Engine::LogKind::Exception) << entry.message;
  }

  const auto* needle = miniGame->StartIndicator()->rotator->GameObject().GetComponent<Engine::Image>();
  ASSERT_NE(needle, nullptr);
  EXPECT_NE(needle->sprite, nullptr) << "the display's sprites are shipped";
}

TEST_F(HudContentTest, OnlyButtonsAndTheGiftsBackdropTakePresses) {
  Build();
  auto* gift = Game::UI::GiveInstantBoostsWindow::Instance();
  int hit = 0;
  // Passing true takes in inactive objects as well, so graphics in windows that are still hidden
  // are held to the same rule.
  for (auto* graphic : canvasRoot->GetComponentsInChildren<Engine::Graphic>(true)) {
    if (!graphic->raycastTarget) continue;
    ++hit;
    const bool button = graphic->GetComponent<Engine::Button>() != nullptr;
    // The gift's own window object carries the backdrop graphic, so comparing objects is enough to
    // recognise it.
    const bool backdrop = &graphic->GameObject() == &gift->GameObject();
    EXPECT_TRUE(button || backdrop) << graphic->GameObject().Name()
                                    << " would keep a press from the road (the boost, the start needle)";
  }
  // Without a hit the loop would pass having checked nothing.
  EXPECT_GT(hit, 0);
}

TEST_F(HudContentTest, TheGiftsButtonsGiveTheRefillsAndCloseIt) {
  Build();
  auto* gift = Game::UI::GiveInstantBoostsWindow::Instance();
  gift->Show();
  // Fifteen frames of 0.02 s give the window 0.3 s to appear before its button is pressed.
  world_.StepFrames(15, 0.02);
  gift->getCanvas->GetComponent<Engine::Button>()->Press();
  EXPECT_EQ(Game::Player::BoostRefils::Instance().Amount(), 3);
  // Taking the gift changes the stock at once, but the second button is given 0.9 s (45 frames)
  // before it is pressed.
  world_.StepFrames(45, 0.02);
  gift->okCanvas->GetComponent<Engine::Button>()->Press();
  world_.StepFrames(15, 0.02);
  EXPECT_TRUE(gift->IsHidden());
}

TEST_F(HudContentTest, ThePickersButtonOpensItsList) {
  Build();
  auto* picker = Game::Level::EmojiWindow::Instance();
  picker->Show();
  world_.StepFrames(15, 0.02);
  // Read after the window has settled and before the press, as the position the opened list is
  // compared with.
  const float closed = picker->emojiList->AnchoredPosition().x;
  picker->showButton->GetComponent<Engine::Button>()->Press();
  // The button goes in the same call as the press, while the list needs frames to slide towards
  // larger x.
  EXPECT_FALSE(picker->showButton->ActiveSelf());
  world_.StepFrames(30, 0.02);
  EXPECT_GT(picker->emojiList->AnchoredPosition().x, closed);
}

TEST_F(HudContentTest, TheBoostBarWaitsForPlayWithItsRefillButtonAndTheDialShowsItself) {
  Build();
  auto* bar = Game::UI::BoosterWindow::Instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->Transform().IsChildOf(canvasRoot->Transform()));
  EXPECT_TRUE(bar->IsHidden()) << "PLAY shows it";
  ASSERT_NE(bar->slider.Get(), nullptr);
  EXPECT_FALSE(bar->slider->Interactable()) << "a display, not a control";
  ASSERT_NE(bar->fillImage.Get(), nullptr);
  ASSERT_NE(bar->headerImg.Get(), nullptr);
  ASSERT_NE(bar->boosterContent.Get(), nullptr);
  EXPECT_TRUE(bar->fillImage->Transform().IsChildOf(*bar->boosterContent)) << "the fill shakes with the bar";
  // The bar is hidden at this point, so the search has to include inactive objects.
  auto* refil = bar->GameObject().GetComponentInChildren<Game::UI::BoostRefilUI>(true);
  ASSERT_NE(refil, nullptr);
  ASSERT_NE(refil->content.Get(), nullptr);
  EXPECT_NE(refil->content->GetComponent<Engine::Button>(), nullptr);
  EXPECT_EQ(refil->UseSound, "InstantNitro");

  const auto dials = canvasRoot->GetComponentsInChildren<Game::UI::Speedometer>(true);
  ASSERT_EQ(dials.size(), 1u);
  EXPECT_FALSE(dials[0]->IsHidden()) << "shown at its set-up";
  EXPECT_NE(dials[0]->redSection->sprite, nullptr);
  // A filled image can draw part of its sprite, which is what lets a dial section grow and shrink.
  EXPECT_EQ(dials[0]->redSection->type, Engine::Image::Type::Filled);
  EXPECT_EQ(dials[0]->greenSection->type, Engine::Image::Type::Filled);
}

TEST_F(HudContentTest, TheOverlaysSkipButtonHidesIt) {
  Build();
  const auto overlays = canvasRoot->GetComponentsInChildren<Game::UI::GameplayWindow>(true);
  ASSERT_EQ(overlays.size(), 1u);
  auto* overlay = overlays[0];
  EXPECT_TRUE(overlay->IsHidden());
  overlay->Show();
  world_.StepFrames(15, 0.02);
  const auto buttons = overlay->GameObject().GetComponentsInChildren<Engine::Button>(true);
  // Having exactly one button means the press below can only be the skip.
  ASSERT_EQ(buttons.size(), 1u);
  buttons[0]->Press();
  world_.StepFrames(15, 0.02);
  EXPECT_TRUE(overlay->IsHidden());
}

TEST(HudTextsTest, EveryTextTheDisplayShowsIsTranslatedInEveryShippedLanguage) {
  // The path comes from a build-time definition, so the test does not depend on the working
  // directory. A missing or malformed file makes parse throw and the test fail.
  std::ifstream file(std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "resources" / "Core" / "config.json");
  const auto config = nlohmann::json::parse(file);
  const auto& languages = config.at("localization").at("languageTranslationsCollection");
  // Catches a language that is listed without translations, or translations for a language that is
  // not listed.
  ASSERT_EQ(languages.size(), config.at("localization").at("languages").size());
  for (const char* key : {"free_instant_boosts", "get_button", "great_button", "speedometer_speed", "speedometer_rpm",
                          "player", "skip_button"}) {
    for (const auto& [language, texts] : languages.items()) {
      // Asserted before the lookup, because at throws on a missing key and the message naming key
      // and language would be lost.
      ASSERT_TRUE(texts.contains(key)) << key << " in " << language;
      EXPECT_FALSE(texts.at(key).get<std::string>().empty()) << key << " in " << language;
    }
  }
  for (const auto& [language, texts] : languages.items()) {
    // The reading is put in at {0}; a translation without it would show the label but no number.
    EXPECT_NE(texts.at("speedometer_speed").get<std::string>().find("{0}"), std::string::npos) << language;
    EXPECT_NE(texts.at("speedometer_rpm").get<std::string>().find("{0}"), std::string::npos) << language;
  }
}

}  // namespace
