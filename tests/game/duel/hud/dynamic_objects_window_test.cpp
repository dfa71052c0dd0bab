/*
 * Tests the labels that float over the cars and the picker that sends an emoji to them. The base
 * fixture saves a profile, builds the player's car and then the labels window; the picker's
 * fixture adds its own window on top, so a pick travels from the picker through the labels window
 * to the player's emoji label. Positions are checked by projecting a world point with the main
 * camera and comparing it with the label's anchor. Timings are counted in frames of 0.02 s.
 */
#include "game/duel/hud/dynamic_objects_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "game/duel/hud/emoji.h"
#include "game/duel/hud/emoji_window.h"
#include "game/duel/hud/floating_bonus_cash.h"
#include "game/duel/hud/nickname.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "tests/game/duel/hud/hud_test_support.h"

namespace {

using Engine::SceneObject;
using Game::UI::DynamicObjectsWindow;

// The labels over the cars, with the player's profile (a saved one) on the player's car object.
class DynamicObjectsWindowTest : public GameTesting::HudTest {
 protected:
  DynamicObjectsWindowTest() {
    SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    // Stored before the player component is added below, so that the profile is there to be
    // loaded.
    Engine::Prefs::SetString(Game::Player::PlayerFacade::kSaveKey, R"({"nickname":"Ace","unlockedCars":["Digger"]})");
    auto& car = SceneObject::Create("PlayerCar");
    car.Transform().SetPosition({2.0f, 0.0f, 30.0f});
    player = &car.AddComponent<Game::Player::PlayerFacade>();
    // The level hands out the player, so this is set before the labels window is activated.
    level->player = player;

    auto& object = WindowObject("DynamicObjects");
    window = &object.AddComponent<DynamicObjectsWindow>();
    window->playerNickname = &Label<Game::UI::Nickname>(object, "PlayerNickname", true);
    // Created active on purpose: the window itself has to hide it, which the first test checks.
    window->opponentNickname = &Label<Game::UI::Nickname>(object, "OpponentNickname", true);
    window->playerEmoji = &Label<Game::UI::Emoji>(object, "PlayerEmoji", false);
    window->opponentEmoji = &Label<Game::UI::Emoji>(object, "OpponentEmoji", false);
    auto& pool = Child(object, "CashPool");
    Child(pool, "Cash").AddComponent<Game::UI::FloatingBonusCash>();
    pool.SetActive(true);
    window->floatingBonusPoolTransform = &pool.Transform();
    window->emojiDuration = 1.0f;
    // Twice as fast as the clamp lets it show: full size from half-way on.
    window->emojiScaleAnimationCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    // All references above must be in place by now, since activating the object on the next line
    // starts the window.
    window->autoInitialize = true;
    object.SetActive(true);
  }

  // Builds a label of the given type with its text on a child object. The starting active state is
  // applied last, once the text is linked.
  template <typename T>
  T& Label(SceneObject& parent, const std::string& name, bool active) {
    auto& object = Child(parent, name);
    auto& label = object.AddComponent<T>();
    label.text = &Child(object, "Text").AddComponent<Engine::Text>();
    label.text->GameObject().SetActive(true);
    object.SetActive(active);
    return label;
  }
  // Where the main camera shows a world point.
  glm::vec2 Viewport(glm::vec3 world) const {
    // The depth is dropped; only the screen position matters for the anchors.
    const glm::vec3 v = camera->WorldToViewportPoint(world);
    return {v.x, v.y};
  }
  // Labels are placed by their anchors, which are fractions of the parent's area, so an anchor can
  // be compared directly with a viewport point.
  static glm::vec2 Anchor(const Game::UI::DynamicUiElement& element) { return element.Rect()->AnchorMin(); }

  Game::Player::PlayerFacade* player = nullptr;
  DynamicObjectsWindow* window = nullptr;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(DynamicObjectsWindowTest, ThePlayersNicknameFollowsTheProfileAndTheCarEveryStep) {
  EXPECT_FALSE(window->opponentNickname->GameObject().ActiveSelf()) << "hidden until the match plays";
  Frames(1);
  EXPECT_EQ(window->playerNickname->text->GetText(), "Ace");
  // The nickname sits 5 units above the car: y = 0 gives 5 here, and y = 1 gives 6 after the move
  // below.
  ExpectNear(Anchor(*window->playerNickname), Viewport({2.0f, 5.0f, 30.0f}));

  player->SetNickname("Speedy");
  player->Transform().SetPosition({-3.0f, 1.0f, 40.0f});
  // One frame must pick up both the new name and the new position.
  Frames(1);
  EXPECT_EQ(window->playerNickname->text->GetText(), "Speedy");
  ExpectNear(Anchor(*window->playerNickname), Viewport({-3.0f, 6.0f, 40.0f}));
}

TEST_F(DynamicObjectsWindowTest, AnEmojiFloatsOverThePlayersCarGrowingByItsCurveForItsDuration) {
  auto& emoji = *window->playerEmoji;
  window->ShowPlayerEmoji("\u263A");
  EXPECT_TRUE(emoji.GameObject().ActiveSelf());
  EXPECT_EQ(emoji.text->GetText(), "\u263A");
  Frames(10);
  // Ten frames are 0.2 s of the one second, and the curve doubles that to 0.4.
  EXPECT_NEAR(emoji.Transform().LocalScale().x, 0.4f, 1e-4f);
  ExpectNear(Anchor(emoji), Viewport(glm::vec3(2.0f, 0.0f, 30.0f) + window->emojiOffset));
  // Thirty frames in all: the curve gives about 1.2 at 0.6 s, which must be held at 1.
  Frames(20);
  EXPECT_EQ(emoji.Transform().LocalScale(), glm::vec3(1.0f)) << "the curve is clamped to 0..1";
  // Fifty steps of 0.02 s sum to a hair under a second in floats: one more ends it.
  Frames(21);
  EXPECT_FALSE(emoji.GameObject().ActiveSelf()) << "gone after its second";
}

TEST_F(DynamicObjectsWindowTest, ASecondEmojiBeforeTheFirstEndsIsShownForItsWholeDuration) {
  auto& emoji = *window->playerEmoji;
  window->ShowPlayerEmoji("\u263A");
  // Leaves the first emoji 0.2 s short of its end when the second one replaces it.
  Frames(40);
  window->ShowPlayerEmoji("\u2639");
  EXPECT_EQ(emoji.text->GetText(), "\u2639");
  // Now 1.2 s after the first emoji but only 0.4 s into the second, so a leftover end of the first
  // would have hidden the label already.
  Frames(20);
  EXPECT_TRUE(emoji.GameObject().ActiveSelf()) << "the first one's end does not take the second away";
  // With the 20 before, this makes 51 frames since the second emoji, the same count that ends a
  // single one.
  Frames(31);
  EXPECT_FALSE(emoji.GameObject().ActiveSelf());
}

TEST_F(DynamicObjectsWindowTest, TheCashLabelShowsTheCashPerObstacleAsAnInteger) {
  EXPECT_EQ(DynamicObjectsWindow::FloatingCashText(15), "15");
  EXPECT_EQ(DynamicObjectsWindow::FloatingCashText(-3), "-3");
}

// --- The player's emoji picker ---

class EmojiWindowTest : public DynamicObjectsWindowTest {
 protected:
  // The base constructor has already built the labels window and the player, which the picked
  // emoji needs.
  EmojiWindowTest() {
    auto& object = WindowObject("EmojiWindow");
    auto& list = Child(object, "List");
    list.SetActive(true);
    auto& button = Child(object, "ShowButton");
    button.SetActive(true);
    picker = &object.AddComponent<Game::Level::EmojiWindow>();
    picker->emojiList = list.GetComponent<Engine::RectTransform>();
    picker->showButton = &button;
    picker->startPos = {0.0f, -300.0f};
    picker->endPos = {0.0f, 200.0f};
    picker->listToggleDuration = 0.5f;
    picker->autoInitialize = true;
    object.SetActive(true);
  }
  Game::Level::EmojiWindow* picker = nullptr;
};

TEST_F(EmojiWindowTest, TheListSlidesOutAndBackAndThePickedEmojiGoesOverThePlayersCar) {
  EXPECT_EQ(Game::Level::EmojiWindow::Instance(), picker);
  picker->ShowEmojiList();
  EXPECT_FALSE(picker->showButton->ActiveSelf());
  // 0.2 s into a slide of 0.5 s. The checks below only ask for a place strictly between the ends,
  // so they hold for different easings.
  Frames(10);
  const float halfWay = picker->emojiList->AnchoredPosition().y;
  EXPECT_GT(halfWay, -300.0f);
  EXPECT_LT(halfWay, 200.0f);
  // Together 26 frames, 0.52 s: one more than the slide needs, to allow for float rounding.
  Frames(16);
  EXPECT_EQ(picker->emojiList->AnchoredPosition(), glm::vec2(0.0f, 200.0f));

  // Called with the list open, so this one call has to pass the emoji on and start closing the
  // list.
  picker->ShowEmoji("\u2665");
  EXPECT_TRUE(window->playerEmoji->GameObject().ActiveSelf());
  EXPECT_EQ(window->playerEmoji->text->GetText(), "\u2665");
  // The button is back at once, while the list is still sliding away.
  EXPECT_TRUE(picker->showButton->ActiveSelf()) << "the list closes";
  Frames(26);
  EXPECT_EQ(picker->emojiList->AnchoredPosition(), glm::vec2(0.0f, -300.0f));
}

}  // namespace
