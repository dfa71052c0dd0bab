/*
 * Builds the shipped UI roots under one object and checks them through the singletons they leave
 * behind. Activation alone must enter the home state and make the canvas, scaler, camera, loading
 * window and transition view available. The input blocker is looked at only after two frames have
 * run. At the end the loading window and the transition are started together, to see that the
 * first stays up and the second clears itself.
 */
#include "game/content/ui_roots_content.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "framework/core/core.h"
#include "framework/framework_modules.h"
#include "game/foundation/controller/game_controller.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/ui/input_blocker_script.h"
#include "game/foundation/ui/loading_window.h"
#include "game/foundation/ui/main_canvas.h"
#include "game/foundation/ui/main_canvas_scaller.h"
#include "game/foundation/ui/transition_view.h"
#include "game/foundation/ui/ui_camera.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using State = Utils::UI::Window::State;

class UiRootsContentTest : public GameTesting::FoundationTest {
 protected:
  // The loading window asks Core for its caption, which starts the shipped framework.
  UiRootsContentTest() { Velmora::RegisterFrameworkModules(); }
  // A derived destructor runs before its base's, so the framework shuts down while the
  // FoundationTest part of the fixture still exists.
  ~UiRootsContentTest() override { Velmora::Core::ShutDown(true); }
};

TEST_F(UiRootsContentTest, BuildsRootsThatEnterHomeAndStartWithEveryOverlayOff) {
  Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
  auto& root = Engine::SceneObject::Create("UI");
  AddUiRoots(root);

  EXPECT_EQ(GameController::Instance().StatesHistory(), std::vector<GameState>{GameState::DREAM_MACHINE});
  auto* mainCanvas = GameCore::UI::MainCanvas::Instance();
  // The instance checks use ASSERT because the following lines dereference the pointers; a missing
  // root ends the test instead of crashing it.
  ASSERT_NE(mainCanvas, nullptr);
  EXPECT_NE(mainCanvas->Canvas(), nullptr);
  ASSERT_NE(MainCanvasScaller::Instance(), nullptr);
  EXPECT_EQ(MainCanvasScaller::Instance()->CanvasScaler()->referenceResolution, Engine::Vector2(1080.0f, 1920.0f));
  ASSERT_NE(UICamera::Instance(), nullptr);
  EXPECT_NE(UICamera::Instance()->Camera(), nullptr);

  auto* loading = LoadingWindow::Instance();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->CurrentState(), State::Hidden);
  // The shipped English caption (the same text the builder puts in).
  EXPECT_EQ(loading->loadingText->GetText(), "Loading...");
  ASSERT_NE(TransitionView::Instance(), nullptr);
  EXPECT_FALSE(TransitionView::Instance()->image->Enabled());

  world_.StepFrames(2, 1.0 / 60.0);
  auto* blocker = InputBlockerScript::Instance();
  ASSERT_NE(blocker, nullptr);
  EXPECT_FALSE(blocker->blockObject->ActiveSelf());
  // The blocker must be the last child of its parent: among four children its index has to be 3.
  EXPECT_EQ(blocker->Transform().GetSiblingIndex(), static_cast<int>(blocker->Transform().Parent()->ChildCount()) - 1);

  loading->Show();
  TransitionView::Instance()->Play();
  // Sixty frames make one second, enough for the window to reach Shown and for the transition to
  // finish and switch its image off again.
  world_.StepFrames(60, 1.0 / 60.0);
  EXPECT_EQ(loading->CurrentState(), State::Shown);
  EXPECT_FALSE(TransitionView::Instance()->image->Enabled());
}

}  // namespace
