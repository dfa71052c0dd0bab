/*
 * Checks whether the pointer counts as being over the interface, and that the clear-data button
 * wipes the preferences and requests quitting. The pointer tests place images on a canvas, feed
 * mouse or touch input inside a frame, and ask UIUtils once that frame is done. A touch takes
 * precedence over the mouse in both directions, and without an event system the answer is false.
 */
#include "game/foundation/ui/ui_utils.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/application.h"
#include "engine/storage/prefs.h"
#include "engine/ui/image.h"
#include "game/foundation/ui/clear_data_and_exit.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Engine::Input;
using Engine::Vector2;

class PointerOverUiTest : public Engine::Testing::UiTest {};

TEST_F(PointerOverUiTest, TheFirstTouchOrElseTheMouseDecides) {
  auto& canvas = MakeCanvas();
  MakeElement<Engine::Image>(canvas, "Button", {100.0f, 0.0f}, {100.0f, 100.0f});
  auto& decoration = MakeElement<Engine::Image>(canvas, "Decoration", {-200.0f, 0.0f}, {100.0f, 100.0f});
  // With raycastTarget off the image is still there but takes no hits, so a pointer on it counts
  // as being on empty screen.
  decoration.raycastTarget = false;
  const Vector2 onButton = ScreenCenter({100.0f, 0.0f});
  const Vector2 onDecoration = ScreenCenter({-200.0f, 0.0f});

  struct Case {
    const char* name;
    Vector2 mouse;
    bool touch;
    Vector2 touchAt;
    bool over;
  };
  const Case cases[] = {
      {"mouse on a target", onButton, false, {}, true},
      {"mouse on empty screen", {10.0f, 10.0f}, false, {}, false},
      {"mouse on a graphic that takes no hits", onDecoration, false, {}, false},
      {"touch on a target, mouse away", {10.0f, 10.0f}, true, onButton, true},
      {"touch away, mouse on a target", onButton, true, {10.0f, 10.0f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the input of the previous case; a touch left over from it would outrank the mouse
    // position set next.
    Input::Reset();
    Frame([&] {
      Input::MoveMouse(c.mouse);
      if (c.touch) Input::TouchBegan(0, c.touchAt);
    });
    EXPECT_EQ(UIUtils::IsPointerOverUiObject(), c.over);
  }
}

TEST_F(PointerOverUiTest, NothingIsOverTheInterfaceWithoutAnEventSystem) {
  MakeElement<Engine::Image>(MakeCanvas(), "Button", {0.0f, 0.0f}, {800.0f, 600.0f});
  Engine::Destroy(events->GameObject());
  // Runs a frame after Destroy, so the event system is gone before the mouse moves onto the large
  // image.
  Frames(1);
  Frame([] { Input::MoveMouse({400.0f, 300.0f}); });
  EXPECT_FALSE(UIUtils::IsPointerOverUiObject());
}

class ClearDataAndExitTest : public GameTesting::FoundationTest {};

TEST_F(ClearDataAndExitTest, ForgetsEveryPreferenceAndAsksToQuit) {
  // Two keys of different value types are stored, to show that the click clears more than one kind
  // of preference.
  Engine::Prefs::SetInt("launchCountDataName", 4);
  Engine::Prefs::SetString("new_player_data", "{}");
  Engine::SceneObject::Create("Clear").AddComponent<ClearDataAndExit>().Clicked();
  EXPECT_FALSE(Engine::Prefs::HasKey("launchCountDataName"));
  EXPECT_FALSE(Engine::Prefs::HasKey("new_player_data"));
  EXPECT_TRUE(Engine::Application::QuitRequested());
}

}  // namespace
