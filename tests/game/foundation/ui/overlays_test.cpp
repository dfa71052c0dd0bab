/*
 * Tests the pieces that lie over the game's interface: a fading curtain, a gesture that flips a
 * canvas on and off, a delayed fade-in, an image coloured by game state, and an input blocker.
 * Each test builds its objects by hand, steps frames of 0.1 s and checks what would be seen or
 * could be touched. Components that act on being enabled are set up on an inactive object and then
 * activated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/foundation/controller/game_controller.h"
#include "game/foundation/ui/delayed_ui_element.h"
#include "game/foundation/ui/game_state_image.h"
#include "game/foundation/ui/hide_ui.h"
#include "game/foundation/ui/input_blocker_script.h"
#include "game/foundation/ui/transition_view.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Engine::Color;
using Engine::Input;
using Engine::SceneObject;

constexpr double kFrame = 0.1;

class OverlaysTest : public GameTesting::FoundationTest {
 protected:

  TransitionView& MakeCurtain(float duration) {
    auto& object = SceneObject::Create("Transition");
    // The image must be assigned before activation, because the curtain switches it off at that
    // point, before any frame has run.
    object.SetActive(false);
    auto& image = object.AddComponent<Engine::Image>();
    auto& view = object.AddComponent<TransitionView>();
    view.image = &image;
    view.duration = duration;
    object.SetActive(true);
    return view;
  }
};

TEST_F(OverlaysTest, CurtainStartsOffAndEachPlayFadesFromOpaqueUntilTheLastEnds) {
  auto& view = MakeCurtain(1.0f);
  auto& image = *view.image;
  // The unequal channels show that a play leaves the colour itself alone and writes only alpha.
  // The 0.7 shows that the fade starts from 1 whatever alpha was before.
  image.color = Color(0.2f, 0.3f, 0.4f, 0.7f);
  EXPECT_FALSE(image.Enabled());
  EXPECT_EQ(TransitionView::Instance(), &view);

  view.Play();
  EXPECT_TRUE(image.Enabled());
  EXPECT_EQ(image.color.a, 1.0f);
  EXPECT_EQ(image.color.r, 0.2f);
  world_.StepFrames(6, kFrame);
  const float halfWay = image.color.a;
  EXPECT_GT(halfWay, 0.0f);
  EXPECT_LT(halfWay, 1.0f);

  // A second play restarts from opaque; the first fade's end is no longer the curtain's end.
  view.Play();
  EXPECT_EQ(image.color.a, 1.0f);
  // The first play is now 1.2 s old and past its 1 s duration, but the second is only at 0.6 s.
  // The first fade's end must not switch the image off.
  world_.StepFrames(6, kFrame);
  EXPECT_TRUE(image.Enabled());
  EXPECT_GT(image.color.a, 0.0f);
  // Eleven frames since the second play make 1.1 s, one frame more than the fade needs, which
  // leaves room for float rounding.
  world_.StepFrames(5, kFrame);
  EXPECT_FALSE(image.Enabled());
  EXPECT_EQ(image.color.a, 0.0f);
  EXPECT_EQ(image.color.b, 0.4f);
}

TEST_F(OverlaysTest, FourFingersFlipTheInterfaceOncePerGesture) {
  auto& canvasObject = SceneObject::Create("Canvas");
  auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
  auto& hide = SceneObject::Create("Hide").AddComponent<Game::Level::HideUi>();
  hide.canvas = &canvas;

  // The finger count is the total held during the frame, not a change from the step before, and
  // canvasOn is what is expected after that frame.
  struct Step {
    int fingers;
    bool keyH;
    bool canvasOn;
  };
  // Reaching four fingers flips the canvas once. Holding them, adding a fifth or going back to
  // four does nothing more; dropping to three ends the gesture, and the next four flip it again.
  // The H key flips it too and shares the same latch: in the last rows four fingers come right
  // after a frame with H held, so the trigger was never let go and the canvas stays on.
  const Step steps[] = {
      {3, false, true},  {4, false, false}, {4, false, false}, {5, false, false}, {4, false, false},
      {3, false, false}, {4, false, true},  {0, false, true},  {0, true, false},  {0, false, false},
      {0, true, true},   {4, false, true},  {0, false, true},
  };
  int index = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(index++);
    // Lifted fingers are gone before the frame, so it sees exactly the fingers held.
    Input::BeginFrame();
    const int before = Input::TouchCount();
    // At most one of the two finger loops has work: going from 4 to 3 ends finger 3, and going
    // from 3 to 4 begins it. Held fingers are therefore numbered from 0 without gaps.
    for (int finger = step.fingers; finger < before; ++finger) Input::TouchEnded(finger, {10.0f, 10.0f});
    Input::BeginFrame();
    for (int finger = before; finger < step.fingers; ++finger) Input::TouchBegan(finger, {10.0f, 10.0f});
    if (step.keyH) Input::PressKey(Engine::KeyCode::H);
    world_.StepFrames(1, kFrame);
    // Released after the step, so that the frame sees the key held and the next one does not.
    if (step.keyH) Input::ReleaseKey(Engine::KeyCode::H);
    EXPECT_EQ(canvas.Enabled(), step.canvasOn);
  }
}

TEST_F(OverlaysTest, DelayedElementFadesInOnEnableAndResumesAfterAnInterruption) {
  auto& object = SceneObject::Create("Delayed");
  object.SetActive(false);
  auto& group = object.AddComponent<Engine::CanvasGroup>();
  auto& element = object.AddComponent<DelayedUIElement>();
  // The curve runs from 0 to 1 over one second, so alpha equals the seconds elapsed: 0.4 after
  // four frames.
  element.animCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  element.blockInput = true;
  object.SetActive(true);
  EXPECT_TRUE(element.IsAnimating());
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.interactable);

  world_.StepFrames(4, kFrame);
  EXPECT_NEAR(group.alpha, 0.4f, 1e-4f);
  // Enabling again while it runs does not restart it.
  element.SetEnabled(false);
  element.SetEnabled(true);
  EXPECT_NEAR(group.alpha, 0.4f, 1e-4f);
  world_.StepFrames(1, kFrame);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);

  // Cut short by deactivation, it goes on from there when it comes back.
  object.SetActive(false);
  // Frames spent inactive do not count, so alpha is still 0.5 afterwards and not 0.8.
  world_.StepFrames(3, kFrame);
  object.SetActive(true);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  // Five frames would bring alpha from 0.5 to 1; the sixth absorbs rounding.
  world_.StepFrames(6, kFrame);
  EXPECT_FALSE(element.IsAnimating());
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(group.interactable);

  // Finished, the next enable fades in from the start again.
  element.SetEnabled(false);
  element.SetEnabled(true);
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.interactable);
}

TEST_F(OverlaysTest, DelayedElementWithoutBlockingKeepsInputAndEndsInteractable) {
  auto& object = SceneObject::Create("Delayed");
  object.SetActive(false);
  auto& group = object.AddComponent<Engine::CanvasGroup>();
  // Off from the start, so the checks can tell the two moments apart: enabling leaves the flag
  // alone when blockInput is not set, yet finishing turns it on.
  group.interactable = false;
  auto& element = object.AddComponent<DelayedUIElement>();
  // The curve sets start, end and length: alpha begins at 0.5 and reaches 0.8 after 0.2 s. The
  // three frames below run to 0.3 s, and alpha must stay on the last key's value.
  element.animCurve = Engine::AnimationCurve::Linear(0.0f, 0.5f, 0.2f, 0.8f);
  object.SetActive(true);
  EXPECT_EQ(group.alpha, 0.5f);
  EXPECT_FALSE(group.interactable);
  world_.StepFrames(3, kFrame);
  EXPECT_NEAR(group.alpha, 0.8f, 1e-5f);
  EXPECT_TRUE(group.interactable);
}

TEST_F(OverlaysTest, StateImageTakesTheFirstColourOfEachStateAndKeepsItOtherwise) {
  auto& object = SceneObject::Create("Background");
  auto& image = object.AddComponent<Engine::Image>();
  image.color = Color(0.5f, 0.5f, 0.5f, 1.0f);
  auto& stateImage = object.AddComponent<GameStateImage>();
  const Color red(1.0f, 0.0f, 0.0f, 1.0f);
  const Color green(0.0f, 1.0f, 0.0f, 1.0f);
  const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
  // STAGE is listed twice: red on the image means that the first entry won, blue that the later
  // one did.
  stateImage.gameStateColors = {{GameState::STAGE, red}, {GameState::SETTINGS, green}, {GameState::STAGE, blue}};
  auto& controller = GameController::Instance();

  // Nothing is followed before its first frame.
  controller.SetGameState(GameState::STAGE);
  EXPECT_EQ(image.color, Color(0.5f, 0.5f, 0.5f, 1.0f));
  world_.StepFrames(1, kFrame);

  controller.SetGameState(GameState::SETTINGS);
  EXPECT_EQ(image.color, green);
  controller.SetGameState(GameState::STAGE);
  EXPECT_EQ(image.color, red);
  // PAUSE has no entry in the list, so the image keeps the colour of the state before it.
  controller.SetGameState(GameState::PAUSE);
  EXPECT_EQ(image.color, red);
  // Disabled it still follows; destroyed it is never called again.
  stateImage.SetEnabled(false);
  controller.SetLastGameState();
  EXPECT_EQ(image.color, red);
  // This is the change that proves a disabled image still follows, since it was already red before
  // the previous one.
  controller.SetGameState(GameState::SETTINGS);
  EXPECT_EQ(image.color, green);
  Engine::Destroy(object);
  world_.StepFrames(1, kFrame);
  // No expectation follows, as the image is gone; the state change just has to run without calling
  // into it.
  controller.SetGameState(GameState::STAGE);
}

TEST_F(OverlaysTest, InputBlockerMovesOverItsSiblingsAndStartsUnblocked) {
  auto& parent = SceneObject::Create("Canvas");
  auto& blockerObject = SceneObject::Create("Blocker");
  blockerObject.Transform().SetParent(&parent.Transform());
  auto& blocker = blockerObject.AddComponent<InputBlockerScript>();
  auto& catcher = SceneObject::Create("Catcher");
  catcher.Transform().SetParent(&blockerObject.Transform());
  blocker.blockObject = &catcher;
  auto& sibling = SceneObject::Create("Menu");
  sibling.Transform().SetParent(&parent.Transform());
  EXPECT_EQ(InputBlockerScript::Instance(), &blocker);

  world_.StepFrames(1, kFrame);
  // The blocker was parented first and so began at index 0. Index 1 of two children means that it
  // moved itself behind the menu in the order.
  EXPECT_EQ(blockerObject.Transform().GetSiblingIndex(), 1);
  // The test never deactivates the catcher, so the blocker did it in its first frame.
  EXPECT_FALSE(catcher.ActiveSelf());
  blocker.BlockInput(true);
  EXPECT_TRUE(catcher.ActiveSelf());
  blocker.BlockInput(false);
  EXPECT_FALSE(catcher.ActiveSelf());

  Engine::Destroy(blockerObject);
  world_.StepFrames(1, kFrame);
  // The static instance is cleared on destruction, so later callers get null and not a pointer to
  // a dead object.
  EXPECT_EQ(InputBlockerScript::Instance(), nullptr);
}

}  // namespace
