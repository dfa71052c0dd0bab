/*
 * Checks where the SDK's windows are drawn by comparing captured colours with positions computed
 * from the layout, in reference units for the permission flow and in window fractions for the
 * testers' overlay. Clicks at those positions then drive the flow, and the outcome is read from
 * the consent status, a callback count and the overlay's Hidden flag. SetUp puts the question's
 * overlay and the advertising start-up in place before the core is initialized. TearDown takes
 * both away before the window closes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/startup/advertising_sdk_startup.h"
#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/desktop_tracking_question.h"
#include "platform/native/native_class.h"
#include "platform/desktop/tracking_question_modal_overlay.h"
#include "sdk/ads/sdk_startup.h"
#include "sdk/ads/tester/tester_gui.h"
#include "sdk/ads/windows/idfa_window.h"
#include "tests/sdk_window/sdk_window_fixture.h"

namespace SdkTesting {
namespace {

using Engine::Color;
using Engine::Testing::Frame;
using Question = Platform::TrackingQuestionModalOverlay;
using Tallwick::Zestplay::IdfaWindowLook;
using Tallwick::Zestplay::TesterGUI;

constexpr Color kGame{0.1f, 0.6f, 0.2f, 1.0f};
// Buttons under the mouse are drawn with the hover tint.
constexpr float kTolerance = 0.1f;

// A portrait window as the phone's: the start-up's permission window, the system's question after
// it, and the testers' overlay, each drawn over a plain green game and answered with the mouse.
class SdkWindowsTest : public SdkWindowTest {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;
  // The canvases scale a 1080 by 1920 reference down by three.
  static constexpr float kScale = 1.0f / 3.0f;

  // The configuration is written in the constructor, which runs before SetUp, so it is in place
  // when the core is initialized.
  SdkWindowsTest() : SdkWindowTest(kWidth, kHeight, "SdkWindows") { WriteConfigWithUnsettledIdentifier(); }

  void SetUp() override {
    OpenWindow();
    if (IsSkipped() || HasFatalFailure()) return;
    // The question is static state shared by the tests of this process, so it is reset before the
    // new overlay is attached and again in TearDown.
    Platform::DesktopTrackingQuestion::Reset();
    question_ = std::make_shared<Question>();
    Platform::DesktopTrackingQuestion::SetOverlay(question_);
    Tallwick::Zestplay::RegisterAdvertisingSdk();

    auto& game = Engine::SceneObject::Create("Game").AddComponent<Engine::Canvas>();
    auto& screen = Engine::SceneObject::Create("Screen");
    screen.Transform().SetParent(&game.Transform(), false);
    Engine::EnsureRectTransform(screen).Stretch();
    screen.AddComponent<Engine::Image>().color = kGame;
    Velmora::Core::Initialize();
    ASSERT_TRUE(StepUntil([] { return Velmora::Core::IsInitialized(); }));
    // Consent is set only after initialization has finished. Just the privacy policy is granted
    // here; the advertising identifier's consent has to come from the answer given in the first
    // test.
    SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
  }

  void TearDown() override {
    if (!window_) return;
    Tallwick::Zestplay::UnregisterAdvertisingSdk();
    Platform::DesktopTrackingQuestion::Reset();
    question_.reset();
    CloseWindow();
  }

  // A point given in the reference units from the screen's middle, in window pixels.
  static Engine::Vector2 FromMiddle(float x, float y) { return {kWidth / 2.0f + x * kScale, kHeight / 2.0f + y * kScale}; }

  std::shared_ptr<Question> question_;
};

TEST_F(SdkWindowsTest, ThePermissionWindowIsDrawnFirstAndItsControlBringsUpTheSystemsQuestion) {
  // Counts the calls of the completion callback: it has to stay at 0 while either window waits for
  // an answer and end at exactly 1.
  int loaderRan = 0;
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++loaderRan; });
  Step(20);
  const Frame window = Capture();
  ASSERT_TRUE(window.image);
  EXPECT_EQ(window.CountNear(window.Whole(), kGame, 0.05f), 0) << "the backdrop dims the whole game";
  // At least a fifth of the window, 46080 of 230400 pixels, must be in the panel's colour.
  const auto panel = CentreOf(window, IdfaWindowLook::kPanel, kWidth * kHeight / 5, 0.03f);
  ASSERT_TRUE(panel) << "the window's panel";
  EXPECT_NEAR(panel->x, kWidth / 2.0f, 12.0f);
  const auto confirm = CentreOf(window, IdfaWindowLook::kConfirm, 2000, kTolerance);
  ASSERT_TRUE(confirm) << "its confirm control";
  // FromMiddle(0, -400) is (180, 186.7): the middle of the window, lowered by 400 / 3 pixels.
  EXPECT_NEAR(confirm->x, FromMiddle(0, -400).x, 10.0f);
  EXPECT_NEAR(confirm->y, FromMiddle(0, -400).y, 10.0f) << "below the text";
  EXPECT_GT(window.CountNear(window.Whole(), IdfaWindowLook::kTitle, 0.1f), 150) << "the title is written";
  // Looks for near-white text in a band 200 pixels high that starts at 320 - 300 / 3 = 220.
  EXPECT_GT(window.Count({0, FromMiddle(0, -300).y, static_cast<float>(kWidth), 200}, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
            300)
      << "and the explanation";
  // The system's question may open only after the confirm control has been clicked.
  EXPECT_FALSE(Platform::DesktopTrackingQuestion::Instance().IsOpen());

  Click(*confirm);
  ASSERT_TRUE(StepUntil([] { return Platform::DesktopTrackingQuestion::Instance().IsOpen(); }));
  // The device's identifier service is back: after the answer it reads the switch the answer set.
  Platform::AdvertisingIdPlugin::Register();
  const Frame asked = Capture();
  EXPECT_EQ(asked.CountNear(asked.Whole(), IdfaWindowLook::kConfirm, 0.03f), 0) << "the window went at once";
  // Capture has stepped another frame since the wait above, so this makes sure the question stays
  // open until it is answered.
  ASSERT_TRUE(Platform::DesktopTrackingQuestion::Instance().IsOpen());
  const auto questionPanel = CentreOf(asked, Question::kPanelColor, kWidth * kHeight / 8, 0.03f);
  ASSERT_TRUE(questionPanel) << "the system's question is drawn";
  // In window pixels refuse is (80, 275) and allow is about (80, 226.7). Finding the button colour
  // at both points shows that the click below lands on a button.
  const Engine::Vector2 refuse = FromMiddle(-300, -135), allow = FromMiddle(-300, -280);
  EXPECT_TRUE(Frame::Near(asked.At(static_cast<int>(refuse.x), static_cast<int>(refuse.y)), Question::kButtonColor, kTolerance));
  EXPECT_TRUE(Frame::Near(asked.At(static_cast<int>(allow.x), static_cast<int>(allow.y)), Question::kButtonColor, kTolerance));
  EXPECT_GT(asked.CountNear(asked.Whole(), Question::kActionColor, 0.15f), 100) << "the answers are written";
  EXPECT_EQ(loaderRan, 0);

  Click(allow);
  // The wait ends at the first call and the next check demands exactly one, so a callback that
  // never comes and one that comes twice fail at different places.
  ASSERT_TRUE(StepUntil([&] { return loaderRan > 0; }));
  EXPECT_EQ(loaderRan, 1);
  EXPECT_EQ(ConsentService()->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Granted);
  const Frame after = Capture();
  EXPECT_GT(after.CountNear(after.Whole(), kGame, 0.05f), kWidth * kHeight * 9 / 10) << "the game is back";
}

TEST_F(SdkWindowsTest, TheTestOverlayIsDrawnAlongTheTopAfterTheCornerGestureAndLeavesWithItsExitButton) {
  auto& object = Engine::SceneObject::Create(TesterGUI::kObjectName);
  auto& overlay = object.AddComponent<TesterGUI>();
  // The drag below has to visit these corners in the same order: top left, top right, bottom
  // right.
  overlay.Sequence = "TL;TR;BR";
  Step();
  const Frame before = Capture();
  // Allows at most one pixel in a hundred, about 2300, to differ from the game while the overlay
  // is locked.
  EXPECT_GT(before.CountNear(before.Whole(), kGame, 0.05f), kWidth * kHeight * 99 / 100) << "invisible while locked";

  // Pressed in the first corner (the press starts the tracking over), then held through the three.
  const std::vector<Engine::Vector2> drag = {
      {10, kHeight - 10.0f}, {12, kHeight - 12.0f}, {kWidth - 10.0f, kHeight - 10.0f}, {kWidth - 10.0f, 10}};
  for (std::size_t i = 0; i < drag.size(); ++i) {
    Engine::Input::BeginFrame();
    Engine::Input::MoveMouse(drag[i]);
    // The button goes down at the first point only and stays down for the rest, which makes the
    // four moves one continuous drag.
    if (i == 0) Engine::Input::PressMouse(0);
    Step();
  }
  Engine::Input::BeginFrame();
  Engine::Input::ReleaseMouse(0);
  // The middle of the window lies below all the overlay's buttons, so none of them is drawn with
  // the hover tint in the next picture.
  Engine::Input::MoveMouse({kWidth / 2.0f, kHeight / 2.0f});
  Step();
  ASSERT_FALSE(overlay.Hidden);

  const Frame shown = Capture();
  ASSERT_TRUE(shown.image);
  // Each button: a fifth of the width, a tenth of the height, from the top left.
  auto centre = [](float x, float y) {
    // The fractions count down from the top while pixels count up from the bottom, so y is
    // flipped. For (0.8, 0) the centre is (324, 608).
    return Engine::Vector2{(x + 0.1f) * kWidth, kHeight - (y + 0.05f) * kHeight};
  };
  auto buttonAt = [&](float x, float y) {
    const Engine::Vector2 c = centre(x, y);
    // The area is drawn in by 2 pixels on each side to keep the button's edges out. For (0, 0) it
    // starts at (2, 578) and measures 68 by 60, so more than 2040 of its 4080 pixels must match;
    // the rest leaves room for the label.
    const Engine::Rect area{c.x - 0.1f * kWidth + 2, c.y - 0.05f * kHeight + 2, 0.2f * kWidth - 4, 0.1f * kHeight - 4};
    return shown.CountNear(area, TesterGUI::kButtonColor, kTolerance) > static_cast<int>(area.width * area.height / 2);
  };
  for (float x : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}) EXPECT_TRUE(buttonAt(x, 0.0f)) << "top row at " << x;
  for (float x : {0.0f, 0.2f, 0.8f}) EXPECT_TRUE(buttonAt(x, 0.1f)) << "second row at " << x;
  // The gap in the second row is checked too, so a button drawn in the wrong column would be
  // noticed.
  for (float x : {0.4f, 0.6f}) EXPECT_FALSE(buttonAt(x, 0.1f)) << "no button at " << x;
  EXPECT_TRUE(buttonAt(0.0f, 0.2f)) << "the integration check";
  // Labels are found as dark pixels in the top three tenths of the window, from y = 448 up, where
  // the three rows of buttons lie.
  EXPECT_GT(shown.Count({0, kHeight * 0.7f, static_cast<float>(kWidth), kHeight * 0.3f}, [](Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; }),
            200)
      << "their labels are written";
  // Covers rows 0 to 384, well below the buttons: more than 131328 of 138240 pixels must still be
  // the game.
  EXPECT_GT(shown.CountNear({0, 0, static_cast<float>(kWidth), kHeight * 0.6f}, kGame, 0.05f), kWidth * kHeight * 6 / 10 * 95 / 100)
      << "the game below them stays in view";

  // The exit button is the last one in the top row, and its centre comes from the same formula
  // that located it in the picture.
  Click(centre(0.8f, 0.0f));
  Step();
  EXPECT_TRUE(overlay.Hidden) << "Exit Tester Mode";
  const Frame gone = Capture();
  EXPECT_GT(gone.CountNear(gone.Whole(), kGame, 0.05f), kWidth * kHeight * 99 / 100);
}

}  // namespace
}  // namespace SdkTesting
