#include <gtest/gtest.h>

#include <string>

#include "engine/scene/application.h"
#include "engine/ui/input_field.h"
#include "game/screens/shop/special_offer_window.h"
#include "tests/game/screens/flow/play_flow_fixture.h"

namespace GameTesting {
namespace {

using namespace std::chrono_literals;
using Game::Screens::MainWindow;
using Game::Screens::TopBarWindow;

// The menu's own controls on the whole scene, through the event system and the keyboard.
class MenuFlowTest : public PlayFlowTest {
 protected:
  void StartAtTheMenu(const char* interstitialSeconds = "60") {
    // A returning player: the bottom bar is there from the start.
    UserDataManager::Instance().Save(Bootstrap::SessionsCountDataKey, 3);
    Bootstrap::ResetSessionCounter();
    StartGame(interstitialSeconds);
    ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && MenuShown(); }, 15.0));
    top = TopBarWindow::Instance();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(FramesUntil([this] { return Shown(top); }, 10.0));
  }
  // Typed as the keyboard gives it, one frame; "\b" is backspace and "\n" enter.
  void Type(const std::string& text) {
    Engine::Input::BeginFrame();
    Engine::Input::TypeText(text);
    Frames(1);
    Engine::Input::BeginFrame();
  }
  void Key(Engine::KeyCode key) {
    Engine::Input::BeginFrame();
    Engine::Input::PressKey(key);
    Frames(1);
    Engine::Input::BeginFrame();
    Engine::Input::ReleaseKey(key);
    Frames(1);
    Engine::Input::BeginFrame();
  }
  std::string SavedNickname() const {
    const auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
    return saved ? saved->nickname : std::string("(none)");
  }

  TopBarWindow* top = nullptr;
};

TEST_F(MenuFlowTest, TheNicknameIsEditedInTheTopBarSavedAsTypedAndNeverLeftEmpty) {
  StartAtTheMenu();
  auto& field = *top->nicknameField;
  const std::string original = player->nickname();
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(field.Text(), original) << "the bar shows the saved nickname";

  Click(field.GameObject());
  ASSERT_TRUE(field.IsFocused()) << "a click on the field takes the keyboard";
  Type(std::string(original.size(), '\b') + "<b>Ace</b>");
  EXPECT_EQ(SavedNickname(), "<b>Ace</b>") << "saved at every change";
  Type("\n");
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(player->nickname(), "<b>Ace</b>");
  EXPECT_EQ(field.textComponent->GetText(), "<b>Ace</b>") << "markup shown as typed";
  EXPECT_FALSE(field.textComponent->Settings().richText);

  // Emptied, the edit ends on the default nickname.
  Click(field.GameObject());
  Type(std::string(20, '\b'));
  EXPECT_EQ(SavedNickname(), "");
  Type("\n");
  EXPECT_EQ(player->nickname(), player->DefaultNickName());
  EXPECT_EQ(field.Text(), player->DefaultNickName());
  EXPECT_EQ(SavedNickname(), player->DefaultNickName());

  // A name longer than the field holds is cut at its limit.
  Click(field.GameObject());
  Type(std::string(20, '\b') + std::string(40, 'x') + "\n");
  EXPECT_EQ(player->nickname(), std::string(static_cast<std::size_t>(field.characterLimit), 'x'));
  EXPECT_GT(field.characterLimit, 0);
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

TEST_F(MenuFlowTest, EscapeWhileTheNicknameIsEditedCancelsTheEditAndOnlyThenLeavesTheGame) {
  StartAtTheMenu();
  auto& field = *top->nicknameField;
  const std::string original = player->nickname();
  Click(field.GameObject());
  Type("zz");
  Key(Engine::KeyCode::Escape);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(field.Text(), original) << "the edit is cancelled";
  Frames(5);
  EXPECT_FALSE(Engine::Application::QuitRequested()) << "the field's Escape does not leave the game";
  Key(Engine::KeyCode::Escape);
  EXPECT_TRUE(Engine::Application::QuitRequested()) << "on the menu, Escape leaves the game";
}

// The catalogue's offer popup over the menu: once the scene has run long enough, the next menu
// display opens the special offer in its place, and closing it brings the menu back.
TEST_F(MenuFlowTest, TheOfferPopupOpensTheSpecialOfferInTheMenusPlaceAndClosingItBringsTheMenuBack) {
  // A long pacing period, so that no interstitial is due when the menu comes back.
  StartAtTheMenu("100000");
  auto* offer = Game::Shop::SpecialOfferWindow::Instance();
  auto* bottom = Game::Screens::BottomView::Instance();
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(bottom, nullptr);
  const auto backToTheMenu = [&] {
    Click(*bottom, "ShopButton");
    ASSERT_TRUE(FramesUntil([&] { return MainWindow::Instance()->IsHidden(); }, 5.0));
    Click(*bottom, "HomeButton");
  };

  // Not yet: the first popup waits more than 400 s from the scene's start.
  clock_.Advance(400s);
  backToTheMenu();
  ASSERT_TRUE(FramesUntil([this] { return MenuShown(); }, 5.0));
  Frames(10);
  EXPECT_TRUE(offer->IsHidden());

  clock_.Advance(1s);
  backToTheMenu();
  ASSERT_TRUE(FramesUntil([&] { return Shown(offer); }, 5.0)) << "the offer opens as the menu is shown";
  EXPECT_TRUE(MainWindow::Instance()->IsHidden()) << "in the menu's place";
  EXPECT_NE(offer->currentOffer, nullptr);
  Click(*offer, "CloseButton");
  ASSERT_TRUE(FramesUntil([&] { return MenuShown() && offer->IsHidden(); }, 5.0)) << "closing it brings the menu back";

  // The next popup waits 300 s from this one.
  Frames(10);
  EXPECT_TRUE(offer->IsHidden()) << "the menu shown again by the offer opens no second one";
  clock_.Advance(300s);
  backToTheMenu();
  ASSERT_TRUE(FramesUntil([this] { return MenuShown(); }, 5.0));
  Frames(10);
  EXPECT_TRUE(offer->IsHidden());
  clock_.Advance(1s);
  backToTheMenu();
  ASSERT_TRUE(FramesUntil([&] { return Shown(offer); }, 5.0));
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
