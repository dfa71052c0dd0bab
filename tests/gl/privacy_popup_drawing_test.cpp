#include "engine/ui/image.h"
#include "platform/desktop/privacy_popup_modal_overlay.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

constexpr Color kPanel{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Color kAccept{0.18f, 0.55f, 0.27f, 1.0f};
constexpr Color kGame{0.9f, 0.3f, 0.1f, 1.0f};

// The popup in a portrait window over a game screen, answered through the mouse as the window
// feeds it.
class PrivacyPopupDrawingTest : public GlTest {
 protected:
  Window::Settings WindowSettings() const override { return {"privacy popup", 360, 640, false}; }

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeEventSystem();
    auto& game = MakeOverlay("Game");
    MakeElement<Image>(game, "Screen", {0, 0}, {360, 640}).color = kGame;
    overlay_.Open({"Important Notice", "Read and accept both.", "Terms of Service", "Privacy Policy",
                   "Accept & Continue", "https://example.org/terms", "https://example.org/privacy",
                   "You need to accept first."},
                  [this] { ++accepted_; });
  }

  void TearDown() override {
    overlay_.Close();
    GlTest::TearDown();
  }

  Platform::PrivacyPopupModalOverlay overlay_;
  int accepted_ = 0;
};

TEST_F(PrivacyPopupDrawingTest, ThePanelShowsOverADimmedGameAndItsDrawnButtonTakesTheClick) {
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const Color dimmed = Color::Lerp(kGame, Color::Black(), 0.65f);
  EXPECT_TRUE(Frame::Near(frame.At(3, 3), dimmed, 0.03f)) << "the backdrop dims the game";
  EXPECT_TRUE(Frame::Near(frame.At(356, 320), kPanel, 0.03f)) << "the panel across the middle";
  // At half the popup's own size the letters are thin: count what is clearly darker than the panel.
  EXPECT_GT(frame.Count(frame.Whole(), [](Color c) { return c.r < 0.5f && c.g < 0.5f && c.b < 0.5f && c.g >= c.r; }), 300)
      << "the dark title and message text";

  // Where the accept button is drawn is where the mouse must press it.
  float sumX = 0, sumY = 0;
  int count = 0;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      if (!Frame::Near(frame.At(x, y), kAccept, 0.02f)) continue;
      sumX += static_cast<float>(x);
      sumY += static_cast<float>(y);
      ++count;
    }
  }
  ASSERT_GT(count, 1000) << "the accept button is on screen";
  const Vector2 button(sumX / static_cast<float>(count), sumY / static_cast<float>(count));
  EXPECT_GT(frame.Count({button.x - 60, button.y - 15, 120, 30}, [](Color c) { return c.r > 0.75f && c.b > 0.75f; }), 30)
      << "its label is white";

  Click({3, 3});
  EXPECT_EQ(accepted_, 0) << "a click on the backdrop does not accept";
  Click(button);
  EXPECT_EQ(accepted_, 1);
}

}  // namespace
}  // namespace Engine::Testing
