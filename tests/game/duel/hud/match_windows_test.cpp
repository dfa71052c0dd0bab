/*
 * Runs the in-match windows against a real match between two cars. A test builds a window with its
 * object inactive, fills in its references, opens it, and then raises the match's signals (Played,
 * EndingStarted, Completed, Restored) or calls the window's methods and steps frames until the
 * animation is over. The fixtures build on each other: the base one makes the camera and the
 * match, and the two derived ones add the refill button or the labels over the cars. Calling a
 * signal directly tells the listeners without taking the match through its states, so tests that
 * depend on the state drive the match itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/hud/boost_refil_ui.h"
#include "game/duel/hud/dynamic_objects_window.h"
#include "game/duel/hud/emoji.h"
#include "game/duel/hud/emoji_window.h"
#include "game/duel/hud/floating_bonus_cash.h"
#include "game/duel/hud/gameplay_window.h"
#include "game/duel/hud/nickname.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/opponent/emoji_ai.h"
#include "game/duel/player/boost_refils.h"
#include "tests/game/duel/hud/match_display_test_support.h"

namespace {

using Engine::SceneObject;
using Utils::UI::Window;

// The in-match windows around a real match, whose events the test raises in the order of the
// match's states (or lets the match raise).
class MatchWindowsTest : public GameTesting::MatchDisplayTest {
 protected:
  // The camera is in place before the match starts and stands behind and above both cars, which
  // are at z 5 and -5, so points over them can be projected. The label tests read it back through
  // Camera::Main.
  void SetUp() override {
    auto& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.SetTag(std::string(Engine::Camera::kMainCameraTag));
    cameraObject.Transform().SetPosition({0.0f, 10.0f, -40.0f});
    cameraObject.AddComponent<Engine::Camera>();
    StartMatch();
  }

  // The window is left inactive so that a test can still set its references; Open then activates
  // it, and autoInitialize has it set itself up.
  template <typename T>
  T& MakeWindow(const std::string& name) {
    auto& object = WindowObject(name);
    auto& window = object.AddComponent<T>();
    window.autoInitialize = true;
    return window;
  }
  // Activation starts the set-up and the single step lets it finish, so Open must come after the
  // window's references are filled in.
  void Open(Window& window) {
    window.GameObject().SetActive(true);
    Steps(1);
  }

  // The text is wired before the label can become active. The last parameter sets the state the
  // label starts in, which lets a test prove that the window itself hides or shows it.
  template <typename T>
  T& Label(SceneObject& parent, const std::string& name, bool active) {
    auto& object = Child(parent, name);
    auto& label = object.AddComponent<T>();
    label.text = &Child(object, "Text").AddComponent<Engine::Text>();
    label.text->GameObject().SetActive(true);
    object.SetActive(active);
    return label;
  }
};

// --- The match overlay ---

TEST_F(MatchWindowsTest, TheOverlayHidesWhenTheMatchCompletes) {
  auto& overlay = MakeWindow<Game::UI::GameplayWindow>("Gameplay");
  Open(overlay);
  overlay.Show();
  Steps(15);
  ASSERT_EQ(overlay.CurrentState(), Window::State::Shown);
  // Raised as a bare signal: the overlay has to react to the event without the match having been
  // won or lost.
  versus->Completed(Game::Car::RewardInfo{});
  Steps(15);
  EXPECT_EQ(overlay.CurrentState(), Window::State::Hidden);
}

TEST_F(MatchWindowsTest, SkippingALostOrUnfinishedFightRestoresTheLevelForARetry) {
  auto& overlay = MakeWindow<Game::UI::GameplayWindow>("Gameplay");
  Open(overlay);
  overlay.Show();
  Steps(15);
  // The fight has not been started, let alone won, so the skip takes the retry path: one restore
  // of the level and no completion.
  overlay.Skip();
  Steps(15);
  EXPECT_EQ(level->restores, 1);
  EXPECT_TRUE(overlay.IsHidden());
  EXPECT_NE(versus->CurrentState(), Game::Car::VersusManager::State::Complete) << "not completed";
}

TEST_F(MatchWindowsTest, SkippingAWonFightCompletesTheLevel) {
  auto& overlay = MakeWindow<Game::UI::GameplayWindow>("Gameplay");
  Open(overlay);
  overlay.Show();
  // Here the state matters, so the match is really restored and started instead of having Played
  // raised.
  versus->Restore();
  versus->StartGameplay();
  Steps(2);
  // The opponent's car reaching its line is what makes the player the winner; the assertion
  // confirms it before the skip relies on it.
  opponent->ReachedLine(*opponent);
  ASSERT_TRUE(versus->IsPlayerWon());
  bool completed = false;
  // Connected before the skip, because the signal fires inside Skip; the flag is checked before
  // any further step.
  Engine::Connection done = versus->Completed.Connect([&](const Game::Car::RewardInfo& reward) {
    completed = true;
    EXPECT_TRUE(reward.isWon);
  });
  overlay.Skip();
  EXPECT_TRUE(completed);
  EXPECT_EQ(versus->CurrentState(), Game::Car::VersusManager::State::Complete);
  // The level is only restored for a fight that was not won, so the count has to stay at zero.
  EXPECT_EQ(level->restores, 0) << "a won fight is not replayed";
  Steps(15);
  EXPECT_TRUE(overlay.IsHidden());
}

// --- The emoji picker ---

TEST_F(MatchWindowsTest, ThePickerShowsWithTheMatchAndHidesWhenItCompletesOrIsRestored) {
  auto& picker = MakeWindow<Game::Level::EmojiWindow>("EmojiWindow");
  Open(picker);
  EXPECT_TRUE(picker.IsHidden());
  struct Step {
    const char* event;
    bool shown;
  };
  // The window starts hidden and each event asks for the opposite of the state before it, so an
  // ignored event fails its step. The second "played" also shows that completion does not shut the
  // picker for good.
  const Step steps[] = {{"played", true}, {"completed", false}, {"played", true}, {"restored", false}};
  for (const auto& step : steps) {
    const std::string event = step.event;
    if (event == "played") versus->Played();
    if (event == "completed") versus->Completed(Game::Car::RewardInfo{});
    if (event == "restored") versus->Restored();
    // Fifteen steps let the fade end, since the check wants the final Shown or Hidden and not a
    // state in between.
    Steps(15);
    EXPECT_EQ(picker.CurrentState(), step.shown ? Window::State::Shown : Window::State::Hidden) << event;
  }
}

// --- The refill button ---

class RefillButtonTest : public MatchWindowsTest {
 protected:
  // Children are activated while the window's object above them is still inactive, so nothing is
  // created yet. By the time Open activates the window, all four references of the refill button
  // are set.
  void SetUp() override {
    MatchWindowsTest::SetUp();
    auto& object = WindowObject("BoosterWindow");
    // A plain window is enough here, as the button depends on being shown and hidden and not on
    // the bar's slider.
    bar = &object.AddComponent<Utils::UI::Window>();
    auto& listener = Child(object, "Refil");
    refil = &listener.AddComponent<Game::UI::BoostRefilUI>();
    auto& content = Child(listener, "Content");
    content.SetActive(true);
    refil->content = &content;
    auto& amount = Child(content, "Amount");
    amount.SetActive(true);
    refil->amount = &amount.AddComponent<Engine::Text>();
    auto& icon = Child(content, "Icon");
    icon.SetActive(true);
    refil->boostImg = &icon.AddComponent<Engine::Image>();
    auto& effect = Child(content, "Effect");
    effect.SetActive(true);
    refil->usedEffect = &effect.AddComponent<Engine::ParticleSystem>();
    listener.SetActive(true);
    bar->autoInitialize = true;
    Open(*bar);
  }
  Utils::UI::Window* bar = nullptr;
  Game::UI::BoostRefilUI* refil = nullptr;
};

TEST_F(RefillButtonTest, ARefillFillsTheTankPlaysItsEffectAndCountsDownAndTheEndingHidesTheButton) {
  auto& refils = Game::Player::BoostRefils::Instance();
  refils.SetAmount(2);
  bar->Show();
  Steps(15);
  EXPECT_TRUE(refil->content->ActiveSelf());
  EXPECT_EQ(refil->amount->GetText(), "2");
  EXPECT_EQ(refil->boostImg->color, Engine::Color::White());

  // Starting from 10 tells setting from adding: the tank must hold exactly three times its
  // capacity, not 10 more.
  car->boost = 10.0f;
  refil->UseRefil();
  EXPECT_FLOAT_EQ(car->boost, 3.0f * car->BoostCapacity());
  EXPECT_TRUE(refil->usedEffect->IsPlaying());
  EXPECT_EQ(refil->amount->GetText(), "1");
  // The first refill left the tank above its capacity, so this one is refused: label and stock
  // both stay at 1 and nothing is wasted.
  refil->UseRefil();
  EXPECT_EQ(refil->amount->GetText(), "1") << "an over-full tank takes no refill";
  EXPECT_EQ(refils.Amount(), 1);

  // The ending hides the button's content at once while the window around it stays shown.
  versus->EndingStarted(true);
  EXPECT_FALSE(refil->content->ActiveSelf());

  // Shown again with an empty stock: the effect is cleared and the icon greys.
  refils.SetAmount(0);
  // The button refreshes when its window is shown, so the bar has to go through a full hide and
  // show before the empty stock can be seen.
  bar->Hide();
  Steps(15);
  bar->Show();
  Steps(15);
  EXPECT_FALSE(refil->usedEffect->IsPlaying());
  EXPECT_EQ(refil->boostImg->color, refil->emptyColor);
  EXPECT_TRUE(refil->content->ActiveSelf()) << "usable refills stay usable while the stock is empty";
}

// --- The labels over the cars ---

class MatchLabelsTest : public MatchWindowsTest {
 protected:
  // References first, activation last, as the window takes up its labels and its cash pool during
  // set-up. The opponent's nickname starts active on purpose, so finding it hidden before PLAY is
  // the window's doing.
  void SetUp() override {
    MatchWindowsTest::SetUp();
    auto& object = WindowObject("DynamicObjects");
    window = &object.AddComponent<Game::UI::DynamicObjectsWindow>();
    window->playerNickname = &Label<Game::UI::Nickname>(object, "PlayerNickname", false);
    window->opponentNickname = &Label<Game::UI::Nickname>(object, "OpponentNickname", true);
    auto& flag = Child(window->opponentNickname->GameObject(), "Flag");
    flag.SetActive(true);
    window->opponentNickname->flag = &flag.AddComponent<Engine::Image>();
    window->playerEmoji = &Label<Game::UI::Emoji>(object, "PlayerEmoji", false);
    window->opponentEmoji = &Label<Game::UI::Emoji>(object, "OpponentEmoji", false);
    auto& pool = Child(object, "CashPool");
    auto& cash = Child(pool, "Cash");
    auto& label = cash.AddComponent<Game::UI::FloatingBonusCash>();
    label.canvasGroup = &cash.AddComponent<Engine::CanvasGroup>();
    auto& text = Child(cash, "Text");
    text.SetActive(true);
    label.cashText = &text.AddComponent<Engine::Text>();
    pool.SetActive(true);
    window->floatingBonusPoolTransform = &pool.Transform();
    // With a duration of one second a label's progress equals its age in seconds, which keeps the
    // expected values below easy to work out.
    window->floatingTextDuration = 1.0f;
    window->autoInitialize = true;
    object.SetActive(true);
    persona = opponent->GameObject().GetComponent<Game::Player::EmojiAi>();
    ASSERT_NE(persona, nullptr);
    // In the scene the labels are set up before the persona's first frame names the opponent; here
    // the cars' loading ran frames first, so the persona names it again.
    persona->SetNickname();
    Steps(1);
    window->Show();
    Steps(15);
  }

  // An obstacle's node at a world point, as the player's car hits it.
  Engine::Collision HitAt(glm::vec3 position) {
    auto& obstacle = SceneObject::Create("Obstacle");
    obstacle.Transform().SetPosition(position);
    Engine::Collision collision;
    // Only the collider is filled in; the cash label takes its starting point from the obstacle
    // this collider belongs to.
    collision.collider = &obstacle.AddComponent<Engine::BoxCollider>();
    return collision;
  }
  // Drops the depth, because anchors are compared in two dimensions.
  glm::vec2 Viewport(glm::vec3 world) const {
    const glm::vec3 v = Engine::Camera::Main()->WorldToViewportPoint(world);
    return {v.x, v.y};
  }
  // Searches active objects only, so labels resting in the pool are left out. The order is that of
  // the hierarchy and says nothing about age.
  std::vector<Game::UI::FloatingBonusCash*> ShownCash() const {
    std::vector<Game::UI::FloatingBonusCash*> shown;
    for (auto* label :
         window->floatingBonusPoolTransform->GameObject().GetComponentsInChildren<Game::UI::FloatingBonusCash>()) {
      shown.push_back(label);
    }
    return shown;
  }

  Game::UI::DynamicObjectsWindow* window = nullptr;
  Game::Player::EmojiAi* persona = nullptr;
};

TEST_F(MatchLabelsTest, TheOpponentsNicknameAndFlagFollowItsPersonaAndShowOnlyDuringTheMatch) {
  EXPECT_FALSE(window->opponentNickname->GameObject().ActiveSelf()) << "hidden until PLAY";
  EXPECT_EQ(window->opponentNickname->text->GetText(), persona->nickname);
  ASSERT_FALSE(persona->flags.empty());
  EXPECT_EQ(window->opponentNickname->flag->sprite, persona->flags[static_cast<std::size_t>(persona->flagIndex)]);

  versus->Played();
  EXPECT_TRUE(window->opponentNickname->GameObject().ActiveSelf());
  EXPECT_TRUE(window->playerNickname->GameObject().ActiveSelf());
  Steps(1);
  // Worked out from the car's present position after one step, since the label is pinned anew as
  // frames run.
  const glm::vec2 expected = Viewport(opponent->Transform().Position() + window->nicknameOffset);
  // The nickname is held within 0.05 of the screen's edges, so the expected x is clamped the same
  // way.
  EXPECT_NEAR(window->opponentNickname->Rect()->AnchorMin().x, glm::clamp(expected.x, 0.05f, 0.95f), 1e-4f);

  // A rename reaches the label within the call, with no frame in between.
  persona->OnNickNameChanged(std::string("Zed"));
  EXPECT_EQ(window->opponentNickname->text->GetText(), "Zed");
  versus->Completed(Game::Car::RewardInfo{});
  EXPECT_FALSE(window->opponentNickname->GameObject().ActiveSelf());
  versus->Restored();
  Steps(15);
  EXPECT_TRUE(window->IsHidden()) << "a restore hides the labels";
}

TEST_F(MatchLabelsTest, TwoObstaclesGiveTwoCashLabelsThatRiseThreeUnitsAndFadeOut) {
  versus->Played();
  auto* detector = car->collisionDetector.Get();
  ASSERT_NE(detector, nullptr);
  // The obstacles differ in x, height and depth, so a label pinned to the wrong one would miss its
  // expected anchor.
  const glm::vec3 first{2.0f, 0.0f, 20.0f};
  const glm::vec3 second{-2.0f, 1.0f, 30.0f};
  detector->CollisionEnteredFirstTime(HitAt(first));
  Steps(10);
  detector->CollisionEnteredFirstTime(HitAt(second));
  auto shown = ShownCash();
  ASSERT_EQ(shown.size(), 2u);
  for (auto* label : shown) EXPECT_EQ(label->cashText->GetText(), std::to_string(versus->config->cashForObstacle));
  // The first label is half-way: risen 1.5 units and half faded; the second starts at its obstacle.
  Steps(15);
  shown = ShownCash();
  ASSERT_EQ(shown.size(), 2u);
  // The older label is the fainter one.
  if (shown[0]->canvasGroup->alpha > shown[1]->canvasGroup->alpha) std::swap(shown[0], shown[1]);
  struct Expected {
    glm::vec3 obstacle;
    float progress;
  };
  // The first label is 10 + 15 = 25 steps old and the second 15; at 0.02 s a step that is 0.5 and
  // 0.3 of the one-second duration.
  const Expected expected[] = {{first, 0.5f}, {second, 0.3f}};
  for (int i = 0; i < 2; ++i) {
    const auto& e = expected[i];
    // Pinned on the frame before this one's progress was read back: within one frame of it.
    EXPECT_NEAR(shown[i]->canvasGroup->alpha, 1.0f - e.progress, 0.03f) << i;
    // The rise is derived from the alpha just read, so both come from the same moment: alpha 0.7
    // means progress 0.3 and a rise of 0.9 units. Using the nominal progress would add up to a
    // frame of error to the tight anchor check.
    const float rise = 3.0f * (1.0f - shown[i]->canvasGroup->alpha);
    const glm::vec2 at = Viewport(e.obstacle + glm::vec3(0.0f, rise, 0.0f));
    EXPECT_NEAR(shown[i]->Rect()->AnchorMin().x, at.x, 1e-3f) << i;
    EXPECT_NEAR(shown[i]->Rect()->AnchorMin().y, at.y, 1e-3f) << i;
  }
  // The first label is now 52 steps old (1.04 s) and gone, the second 42 (0.84 s) and still
  // fading; twelve more bring the second to 54 (1.08 s).
  Steps(27);
  EXPECT_EQ(ShownCash().size(), 1u) << "the first went back to the pool";
  Steps(12);
  EXPECT_TRUE(ShownCash().empty());
}

TEST_F(MatchLabelsTest, AfterARestoreObstaclesShowNoCashUntilTheNextPlay) {
  versus->Played();
  versus->Completed(Game::Car::RewardInfo{});
  versus->Restored();
  // The car can still hit things after a restore, but the window must no longer answer with a
  // label.
  car->collisionDetector->CollisionEnteredFirstTime(HitAt({0.0f, 0.0f, 20.0f}));
  EXPECT_TRUE(ShownCash().empty());
  versus->Played();
  car->collisionDetector->CollisionEnteredFirstTime(HitAt({0.0f, 0.0f, 20.0f}));
  EXPECT_EQ(ShownCash().size(), 1u);
  // Played again with no completion between: the next hit may add one label to the one already
  // shown. A listener connected twice would bring the count to three.
  versus->Played();
  car->collisionDetector->CollisionEnteredFirstTime(HitAt({0.0f, 0.0f, 25.0f}));
  EXPECT_EQ(ShownCash().size(), 2u) << "a second start does not double the labels";
}

TEST_F(MatchLabelsTest, TheOpponentsEmojiShowsOverItsCarForItsDuration) {
  versus->Played();
  persona->EmojiPlayed(std::string("happy"));
  EXPECT_TRUE(window->opponentEmoji->GameObject().ActiveSelf());
  EXPECT_EQ(window->opponentEmoji->text->GetText(), "happy");
  // The label is shown within the signal, but its position is compared only after a frame has
  // pinned it over the car.
  Steps(1);
  const glm::vec2 expected = Viewport(opponent->Transform().Position() + window->emojiOffset);
  EXPECT_NEAR(window->opponentEmoji->Rect()->AnchorMin().x, expected.x, 1e-3f);
  EXPECT_NEAR(window->opponentEmoji->Rect()->AnchorMin().y, expected.y, 1e-3f);
  // With the step above this makes 56 steps, 1.12 s, which outlasts the emoji's time on screen.
  Steps(55);
  EXPECT_FALSE(window->opponentEmoji->GameObject().ActiveSelf());
  EXPECT_FALSE(window->playerEmoji->GameObject().ActiveSelf()) << "the player's own emoji is not touched";
}

}  // namespace
