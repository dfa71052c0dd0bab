// The menus' top bar as the gameplay scene builds it, in a portrait window (the 1080x1920 reference
// at half size): the counters, the settings switch and the nickname field on its own row, drawn
// readably, apart, and inside the screen; the nickname shown as typed, with its caret while edited.
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/content/top_bar_windows.h"
#include "game/content/ui_palette.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

namespace Palette = Game::Content::Palette;

constexpr Color kSky{0.55f, 0.72f, 0.90f, 1.0f};

class TopBarDrawingTest : public GlTest {
 protected:
  Window::Settings WindowSettings() const override { return {"top bar", 540, 960, false}; }

  // The settings list saves its switches: in a store of the test's own.
  TopBarDrawingTest() { Prefs::Open(folder_ / "preferences.sqlite"); }
  ~TopBarDrawingTest() override {
    world_.Shutdown();
    Prefs::Reset();
  }

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto& canvas = SceneObject::Create("Main Canvas");
    canvas.SetActive(false);
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
    scaler.matchWidthOrHeight = 0.5f;
    canvas.AddComponent<GraphicRaycaster>();
    auto& sky = SceneObject::Create("Sky");
    sky.Transform().SetParent(&canvas.Transform(), false);
    EnsureRectTransform(sky).Stretch();
    auto& image = sky.AddComponent<Image>();
    image.color = kSky;
    image.raycastTarget = false;
    Game::Content::AddTopBarWindows(canvas);
    canvas.SetActive(true);
    world_.StepFrame(0.02);
    bar = Game::Screens::TopBarWindow::Instance();
    ASSERT_NE(bar, nullptr);
    bar->Show(false);
    world_.StepFrame(0.02);
  }

  static Rect OnScreen(const SceneObject& object) {
    const auto corners = EnsureRectTransform(const_cast<SceneObject&>(object)).GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  static bool Apart(const Rect& a, const Rect& b) {
    return a.XMax() <= b.x || b.XMax() <= a.x || a.YMax() <= b.y || b.YMax() <= a.y;
  }

  TempFolder folder_;
  Game::Screens::TopBarWindow* bar = nullptr;
};

TEST_F(TopBarDrawingTest, TheNicknameRowShowsTheNameAsTypedApartFromTheCountersAndTheSwitch) {
  auto& field = *bar->nicknameField;
  field.SetTextWithoutNotify("<b>Ace</b>");
  const Frame frame = StepAndCapture(0.02, "nickname");
  ASSERT_TRUE(frame.image);
  const Rect screen = frame.Whole();
  const Rect row = OnScreen(field.GameObject());
  EXPECT_GE(row.x, 0.0f);
  EXPECT_LE(row.XMax(), screen.width);
  EXPECT_LE(row.YMax(), screen.height);
  EXPECT_GE(row.height, 120.0f * 0.5f * 0.65f) << "a touch target, at the window's half scale";
  for (const auto* other : {&bar->CashText()->GameObject(), &bar->GemsText()->GameObject()}) {
    EXPECT_TRUE(Apart(row, OnScreen(*other))) << other->Name();
  }
  const auto* settings = bar->GameObject().Transform().Find("Settings/SettingsButton");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(Apart(row, OnScreen(settings->GameObject())));

  // The dark pill, white letters of the name, the muted pencil; the placeholder is away.
  const auto white = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
  EXPECT_GT(frame.Count(OnScreen(field.textComponent->GameObject()), white), 60) << "the name in white";
  EXPECT_EQ(field.textComponent->GetText(), "<b>Ace</b>") << "markup as typed";
  EXPECT_FALSE(field.textComponent->Settings().richText);
  EXPECT_FALSE(field.placeholder->GameObject().ActiveInHierarchy() && field.placeholder->Enabled());
  const auto* pencil = field.GameObject().Transform().Find("Edit");
  ASSERT_NE(pencil, nullptr);
  EXPECT_GT(frame.CountNear(OnScreen(pencil->GameObject()), Palette::kTextMuted, 0.12f), 20) << "the pencil";
  const Rect margin{row.x + 4.0f, row.y + row.height * 0.3f, 6.0f, row.height * 0.4f};
  EXPECT_LT(frame.Count(margin, [](Color c) { return c.b > 0.8f; }), frame.Count(margin, [](Color) { return true; }) / 2)
      << "the pill darkens the sky under it";

  // Edited: the caret in the text colour right after the name.
  field.ActivateInputField();
  field.caretBlinkRate = 0.0f;
  const Frame editing = StepAndCapture(0.02, "editing");
  const auto& letters = field.textComponent->Characters();
  ASSERT_FALSE(letters.empty());
  const Rect text = OnScreen(field.textComponent->GameObject());
  EXPECT_GT(editing.Count({text.x, text.y, text.width, text.height}, white),
            frame.Count({text.x, text.y, text.width, text.height}, white))
      << "the caret adds to the letters";
}

}  // namespace
}  // namespace Engine::Testing
