/*
 * Checks that activating a WindowsRoot configures its canvas and scaler and leaves its child
 * windows hidden, then that ShownWindows follows each Show and Hide until HideAllWindows empties
 * it.
 */
#include "game/foundation/windows/windows_root.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "tests/game/foundation/windows/window_test_support.h"

namespace {

using State = Utils::UI::Window::State;
using WindowsRootTest = GameTesting::WindowTest;

TEST_F(WindowsRootTest, AppliesItsConfigStartsEveryWindowHiddenAndHidesAllShown) {
  auto& rootObject = Engine::SceneObject::Create("Windows");
  // Kept off until the config is set and both windows are children, so activation meets the
  // finished hierarchy.
  rootObject.SetActive(false);
  auto& canvas = rootObject.AddComponent<Engine::Canvas>();
  auto& scaler = rootObject.AddComponent<Engine::CanvasScaler>();
  auto& root = rootObject.AddComponent<Utils::UI::WindowsRoot>();
  // Deliberately above the range: the scaler must end up with 1.0, not 3.0.
  root.uiConfig.matchWidthOrHeight = 3.0f;
  auto& manual = MakeWindow("Manual");
  // One window of each autoInitialize setting; both must reach Hidden.
  auto& automatic = MakeWindow("Automatic", true);
  manual.Transform().SetParent(&rootObject.Transform());
  automatic.Transform().SetParent(&rootObject.Transform());
  rootObject.SetActive(true);

  EXPECT_EQ(canvas.planeDistance, 1.0f);
  EXPECT_EQ(scaler.uiScaleMode, Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler.referenceResolution, glm::vec2(1080.0f, 1920.0f));
  EXPECT_EQ(scaler.matchWidthOrHeight, 1.0f);
  EXPECT_EQ(manual.CurrentState(), State::Hidden);
  EXPECT_EQ(automatic.CurrentState(), State::Hidden);

  manual.Show();
  automatic.Show();
  EXPECT_EQ(root.ShownWindows().size(), 2u);
  automatic.Hide();
  EXPECT_EQ(root.ShownWindows(), std::vector<Utils::UI::Window*>{&manual});
  // Shown again so that HideAllWindows has two windows to hide, not one.
  automatic.Show();
  root.HideAllWindows();
  EXPECT_TRUE(root.ShownWindows().empty());
  EXPECT_EQ(manual.CurrentState(), State::Hidden);
  EXPECT_EQ(automatic.CurrentState(), State::Hidden);
}

}  // namespace
