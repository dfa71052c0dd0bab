/*
 * Tests the parts of a loading screen: a window that trades places with a promo square and takes a
 * translated caption, a component that turns other canvases off while that window is up, and a
 * title whose characters run through a wave of colour and offset. The window tests register the
 * framework's modules first and shut Core down afterwards, while the caption test starts Core
 * itself from a config with a single translation. The title tests read the wave back from the
 * vertices pushed to the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/localization/i_localization_service.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/ui/hide_when_loading.h"
#include "game/foundation/ui/i_promo_square.h"
#include "game/foundation/ui/loading_title.h"
#include "game/foundation/ui/loading_window.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/framework/startup/startup_fixture.h"

namespace {

using Engine::Color;
using Engine::SceneObject;
using Journal = std::vector<std::string>;
using State = Utils::UI::Window::State;

constexpr double kFrame = 0.05;

class JournalSquare : public Engine::Behaviour, public Game::IPromoSquare {
 public:
  // Not owned, and written through without a check, so it must be set before a window is built:
  // building one already calls Show on the square.
  Journal* journal = nullptr;
  void Show() override { journal->push_back("Show"); }
  void Hide() override { journal->push_back("Hide"); }
};

// The loading window as the scene builds it: its own canvas, group and raycaster, and a caption.
LoadingWindow& MakeLoadingWindow(const std::string& tag, const std::string& sceneCaption) {
  auto& object = SceneObject::Create("Loading Window");
  // The object stays inactive until every field is set, because activation is what initializes the
  // window, and that step already reads the tag and the caption text.
  object.SetActive(false);
  object.AddComponent<Engine::Canvas>();
  object.AddComponent<Engine::CanvasGroup>();
  object.AddComponent<Engine::GraphicRaycaster>();
  auto& caption = SceneObject::Create("Caption");
  caption.Transform().SetParent(&object.Transform());
  auto& text = caption.AddComponent<Engine::Text>();
  text.SetText(sceneCaption);
  auto& window = object.AddComponent<LoadingWindow>();
  window.autoInitialize = true;
  window.loadingText = &text;
  window.LoadingTag = tag;
  object.SetActive(true);
  return window;
}

class LoadingWindowTest : public Engine::Testing::WorldTest {
 protected:
  // The window asks Core for its caption, and touching Core starts the shipped framework as the
  // game's first touch does; it must not outlive the test.
  LoadingWindowTest() {
    Velmora::RegisterFrameworkModules();
    SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
  }
  ~LoadingWindowTest() override { Velmora::Core::ShutDown(true); }
  Journal squareCalls;
};

TEST_F(LoadingWindowTest, TakesTheSquareDownWhileShowingAndAsksForItWhenGoing) {
  // The square has to be in the scene before the window, or the call made while the window starts
  // hidden would go unrecorded.
  SceneObject::Create("Cross Promo").AddComponent<JournalSquare>().journal = &squareCalls;
  auto& window = MakeLoadingWindow("loading", "Loading");
  EXPECT_EQ(Game::IPromoSquare::Instance(), SceneObject::Find("Cross Promo")->GetComponent<JournalSquare>());
  // Starting hidden is a hide like any other: the square is welcome.
  EXPECT_EQ(squareCalls, Journal{"Show"});
  squareCalls.clear();

  window.Show();
  // No frame has been stepped yet, so the square goes down within the Show call itself.
  EXPECT_EQ(squareCalls, Journal{"Hide"});
  world_.StepFrames(10, kFrame);
  EXPECT_EQ(window.CurrentState(), State::Shown);
  window.Hide();
  EXPECT_EQ(squareCalls, (Journal{"Hide", "Show"}));
  // Half a second lets the hide run out. The journal must not grow, so the square is asked for
  // when hiding begins and not again when it ends.
  world_.StepFrames(10, kFrame);
  EXPECT_EQ(squareCalls, (Journal{"Hide", "Show"}));
}

TEST_F(LoadingWindowTest, WithoutASquareItShowsAndHidesAndKeepsACaptionNoOneTranslates) {
  auto& window = MakeLoadingWindow("untranslated_loading_caption", "Loading");
  // With no square in the scene, the Show and Hide below have to cope with a null instance.
  EXPECT_EQ(Game::IPromoSquare::Instance(), nullptr);
  window.Show();
  world_.StepFrames(10, kFrame);
  window.Hide();
  world_.StepFrames(10, kFrame);
  EXPECT_EQ(window.CurrentState(), State::Hidden);
  EXPECT_EQ(window.loadingText->GetText(), "Loading");
}

TEST_F(LoadingWindowTest, OtherCanvasesHideFromTheFirstShowingFrameUntilLoadingIsFullyHidden) {
  auto& window = MakeLoadingWindow("loading", "Loading");
  auto& menu = SceneObject::Create("Menu");
  menu.AddComponent<HideWhenLoading>();
  auto& panel = SceneObject::Create("Panel");
  panel.Transform().SetParent(&menu.Transform());
  // The canvas sits one level below HideWhenLoading and is added after it, so the component must
  // look into its children, and later than the moment it was added itself.
  auto& canvas = panel.AddComponent<Engine::Canvas>();

  window.Show();
  world_.StepFrames(1, kFrame);
  EXPECT_FALSE(canvas.Enabled()) << "evaluated on its first frame";
  world_.StepFrames(10, kFrame);
  window.Hide();
  EXPECT_FALSE(canvas.Enabled());
  world_.StepFrames(2, kFrame);
  // Two frames are only 0.1 s into the hide. The canvas returns with the hidden state, not with
  // the call to Hide.
  EXPECT_EQ(window.CurrentState(), State::Hiding);
  EXPECT_FALSE(canvas.Enabled());
  world_.StepFrames(10, kFrame);
  EXPECT_TRUE(canvas.Enabled());

  // The first Show needed a frame before the canvas went off. Once that first evaluation is done,
  // the canvas follows within the call.
  window.Show();
  EXPECT_FALSE(canvas.Enabled());
}

TEST_F(LoadingWindowTest, HideWhenLoadingWithoutALoadingWindowLeavesItsCanvasAlone) {
  auto& menu = SceneObject::Create("Menu");
  auto& canvas = menu.AddComponent<Engine::Canvas>();
  // Turned off beforehand, since a canvas that was on would look the same whether the component
  // left it alone or enabled it.
  canvas.SetEnabled(false);
  menu.AddComponent<HideWhenLoading>();
  world_.StepFrames(2, kFrame);
  EXPECT_FALSE(canvas.Enabled());
}

// The caption comes from the running framework's localization.
class LoadingCaptionTest : public Velmora::Testing::StartupTest {
 protected:
  LoadingCaptionTest() {
    registry_.RegisterModules(Velmora::FrameworkModules());
    // Only loading_title has a translation, so any other tag falls back to the scene text.
    WriteConfig("", R"("localization":{"languages":[{"name":"English"}],
      "languageTranslationsCollection":{"english":{"loading_title":"Please wait"}}})");
    Velmora::Exceptions::Initialize(nullptr);
  }
};

TEST_F(LoadingCaptionTest, LocalizedCaptionReplacesTheSceneTextAndAMissingOneKeepsIt) {
  Velmora::Core::Initialize();
  ASSERT_NE(Velmora::Core::Localization(), nullptr);
  // Core must be initialized before its localization exists, and the language must be active
  // before a window is built, because the caption is already settled when MakeLoadingWindow
  // returns.
  Velmora::Core::Localization()->SetActiveLanguage(std::string_view("English"));
  EXPECT_EQ(MakeLoadingWindow("loading_title", "Loading").loadingText->GetText(), "Please wait");
  EXPECT_EQ(MakeLoadingWindow("no_such_caption", "Loading").loadingText->GetText(), "Loading");
}

class LoadingTitleTest : public Engine::Testing::WorldTest {
 protected:
  LoadingTitleTest() {
    auto& object = SceneObject::Create("Title");
    object.SetActive(false);
    text_ = &object.AddComponent<Engine::Text>();
    Engine::EnsureRectTransform(object).SetSizeDelta({400.0f, 100.0f});
    text_->Settings().fontSize = 20;
    text_->SetText("Ab c");
    title_ = &object.AddComponent<LoadingTitle>();
    title_->titleText = text_;
    title_->duration = 1.0f;
    // The x offset is ten times the phase, so a character at phase 0.35 moves by 3.5, while y
    // stays at -3 whatever the phase. Mixing up the two curves would therefore show.
    title_->xOffset = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    title_->yOffset = Engine::AnimationCurve::Constant(0.0f, 1.0f, -3.0f);
    title_->textGradient.SetKeys({{Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f}, {Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f}},
                                 {{1.0f, 0.0f}, {1.0f, 1.0f}});
    object.SetActive(true);
  }

  // Each drawn quad's phase, read back from the pushed colours (the gradient is the phase).
  void ExpectPhases(const std::vector<float>& phases) {
    const auto& pushed = text_->VertexData();
    ASSERT_TRUE(pushed.has_value());
    // The plain layout without the wave, which serves as the baseline for the offsets.
    const auto laidOut = text_->BuildMesh();
    // Each drawn character takes four vertices. The space draws none, so three phases go with 12
    // vertices.
    ASSERT_EQ(pushed->vertices.size(), phases.size() * 4);
    ASSERT_EQ(laidOut.vertices.size(), pushed->vertices.size());
    for (std::size_t v = 0; v < pushed->vertices.size(); ++v) {
      SCOPED_TRACE(v);
      // Integer division gives the four corners of a quad the same phase, so vertices 4 to 7 all
      // use the second one and the character moves without being distorted.
      const float phase = phases[v / 4];
      EXPECT_NEAR(pushed->vertices[v].color.r, phase, 1e-4f);
      EXPECT_NEAR(pushed->vertices[v].position.x, laidOut.vertices[v].position.x + 10.0f * phase, 1e-3f);
      EXPECT_NEAR(pushed->vertices[v].position.y, laidOut.vertices[v].position.y - 3.0f, 1e-3f);
      EXPECT_EQ(pushed->vertices[v].uv, laidOut.vertices[v].uv);
    }
  }

  Engine::Text* text_ = nullptr;
  LoadingTitle* title_ = nullptr;
};

TEST_F(LoadingTitleTest, EveryCharacterRunsTheWaveAQuarterBehindTheOneBefore) {
  // Four characters: phases 0, 1/4, (the space's 2/4, drawn nothing), 3/4 on top of the time.
  world_.StepFrames(2, 0.05);
  EXPECT_NEAR(title_->TimeCounter(), 0.1f, 1e-6f);
  // After 0.1 s of a 1 s cycle the phases are 0.1, 0.1 + 0.25 = 0.35 and 0.1 + 0.75 = 0.85. The
  // space's 0.6 is left out of the list.
  ExpectPhases({0.1f, 0.35f, 0.85f});
  // The phase wraps: past a whole cycle it starts again from the bottom of the gradient.
  world_.StepFrames(4, 0.05);
  // At 0.3 s the last character reaches 0.3 + 0.75 = 1.05, which wraps to 0.05.
  ExpectPhases({0.3f, 0.55f, 0.05f});
}

TEST_F(LoadingTitleTest, EnablingAgainRestartsTheClock) {
  world_.StepFrames(5, 0.05);
  title_->SetEnabled(false);
  title_->SetEnabled(true);
  EXPECT_EQ(title_->TimeCounter(), 0.0f);
  world_.StepFrames(1, 0.05);
  // Without the restart the clock would stand at 0.3 s and the phases would read 0.3, 0.55 and
  // 0.05.
  ExpectPhases({0.05f, 0.3f, 0.8f});
}

}  // namespace
