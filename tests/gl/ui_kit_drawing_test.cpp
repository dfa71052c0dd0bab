// A sample window made with the screens' kit, drawn into portrait windows of two shapes through the
// canvas scaler the game's main canvas uses, and clicked through the event system.
#include <array>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/content/ui_kit.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

namespace Palette = Game::Content::Palette;
namespace UiSprite = Game::Content::UiSprite;
using Game::Content::ButtonStyle;
using Game::Content::UiBox;
using Game::Content::UiKit;

// What the scene behind the window looks like here: a flat road grey.
constexpr Color kScene{0.45f, 0.47f, 0.50f, 1.0f};

// The name ends up in the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct WindowShape {
  const char* name;
  int width;
  int height;
};

// The default portrait shape at half size, and a wider one as a resized window is.
constexpr std::array<WindowShape, 2> kShapes{{{"Portrait", 540, 960}, {"Wider", 720, 960}}};

// Builds the sample window once per test and shape, and keeps hold of its parts so the test can
// measure them without looking them up by path.
class UiKitDrawingTest : public GlTest, public ::testing::WithParamInterface<WindowShape> {
 protected:
  // The size comes from the test parameter, so each shape gets a window of its own.
  Window::Settings WindowSettings() const override {
    return {"ui kit drawing", GetParam().width, GetParam().height, false};
  }

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Needed for the clicks at the end of the test, which reach the buttons through the event
    // system.
    MakeEventSystem();
    auto& root = MakeMainCanvasRoot();
    // Added before the sample window so that it lies beneath it; the backdrop and panel colours
    // expected later are worked out from this grey.
    auto& scene = SceneObject::Create("Scene");
    scene.Transform().SetParent(&root.Transform(), false);
    EnsureRectTransform(scene).Stretch();
    auto& road = scene.AddComponent<Image>();
    road.color = kScene;
    road.raycastTarget = false;  // the road is not part of the interface
    BuildSampleWindow(root);
    root.SetActive(true);
  }

  void BuildSampleWindow(SceneObject& canvasRoot) {
    auto& window = kit_.WindowRoot(canvasRoot, "SampleWindow");
    // At half scale, in the 540 by 960 window, this is 450 by 620 pixels. That leaves 45 pixels at
    // each side, where the corner probes and the last click meet only the backdrop.
    panel_ = &kit_.Panel(window, "Panel", UiBox::Centered({0.0f, 0.0f}, {900.0f, 1240.0f}));
    title_ = &kit_.Title(*panel_, "Stage Complete");
    // Anchor and pivot are both the top right corner, so the button sits 20 units in from the
    // panel's top and right edges.
    close_ = kit_.Button(*panel_, "Close", UiBox::At({1.0f, 1.0f}, {-20.0f, -20.0f}, {120.0f, 120.0f}, {1.0f, 1.0f}),
                         ButtonStyle::Close, "");
    // The two counters are set 380 units apart and are 320 wide, which leaves 60 between them.
    coins_ = kit_.Counter(*panel_, "Coins", UiBox::At({0.5f, 1.0f}, {-190.0f, -260.0f}, {320.0f, 90.0f}), UiSprite::kCoin,
                          Palette::kCoinGold);
    coins_.amount->SetText("1250");
    gems_ = kit_.Counter(*panel_, "Gems", UiBox::At({0.5f, 1.0f}, {190.0f, -260.0f}, {320.0f, 90.0f}), UiSprite::kGem,
                         Palette::kGemBlue);
    gems_.amount->SetText("42");
    auto& icons = kit_.Node(*panel_, "Icons", UiBox::Row(1.0f, -430.0f, 140.0f, 60.0f));
    constexpr std::array<std::string_view, 5> kIcons{UiSprite::kTrophy, UiSprite::kStarFull, UiSprite::kStarEmpty,
                                                     UiSprite::kLock, UiSprite::kGift};
    for (std::size_t i = 0; i < kIcons.size(); ++i) {
      // The anchors run 0.1, 0.3, 0.5, 0.7 and 0.9, the middles of five equal columns. Only the
      // first icon, the trophy, has a colour of its own.
      kit_.Icon(icons, std::string(kIcons[i]), kIcons[i],
                UiBox::At({0.1f + 0.2f * static_cast<float>(i), 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f}, {0.5f, 0.5f}),
                i == 0 ? Palette::kTrophy : Palette::kCoinGold);
    }
    bar_ = kit_.ProgressBar(*panel_, "Bar", UiBox::Row(1.0f, -580.0f, 64.0f, 90.0f));
    // The bar probes rely on this value: they expect fill up to 35% of the width and none from 65%
    // on. The caption is set separately and has to agree with it by hand.
    bar_.slider->SetValue(0.5f);
    bar_.label->SetText("3/6");
    // Prices below the panel as the screens write them: white digits beside an inline currency sprite.
    const auto price = Game::Content::LabelStyle::Of(64.0f, Palette::kTextOnButton, true);
    // Placed on the window, not the panel, so the gold and blue counted in the prices cannot come
    // from the panel's own coin and gem. One sprite stands before its digits and the other after,
    // which covers both orders.
    coinPrice_ = &kit_.PriceLabel(window, "CoinPrice", UiBox::At({0.5f, 0.0f}, {-190.0f, 90.0f}, {320.0f, 80.0f}), price);
    coinPrice_->SetText("<sprite=0>900");
    gemPrice_ = &kit_.PriceLabel(window, "GemPrice", UiBox::At({0.5f, 0.0f}, {190.0f, 90.0f}, {320.0f, 80.0f}), price);
    gemPrice_->SetText("25<sprite=1>");
    // The three wide buttons are stacked from the panel's bottom edge. Their offsets of 450, 270
    // and 110 lie 180 and 160 apart, more than the heights of 170, 150 and 130, so they do not
    // overlap.
    primary_ = kit_.Button(*panel_, "Play", UiBox::At({0.5f, 0.0f}, {0.0f, 450.0f}, {640.0f, 170.0f}), ButtonStyle::Primary,
                           "PLAY", UiSprite::kPlay);
    secondary_ = kit_.Button(*panel_, "Video", UiBox::At({0.5f, 0.0f}, {0.0f, 270.0f}, {640.0f, 150.0f}),
                             ButtonStyle::Secondary, "GET x2", UiSprite::kVideo);
    disabled_ = kit_.Button(*panel_, "Locked", UiBox::At({0.5f, 0.0f}, {0.0f, 110.0f}, {640.0f, 130.0f}),
                            ButtonStyle::Disabled, "LOCKED");
    // Separate counters show which button a click reached, not just that one did. The handlers use
    // the fixture's members, so they must not run after it is gone.
    primary_.button->onClick += [this] { ++plays_; };
    close_.button->onClick += [this] { ++closes_; };
    // Shown only after its parts and texts are set.
    window.SetActive(true);
  }

  static Vector2 Centre(const Rect& rect) { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }
  // The middle of a rectangle, where a probe is clear of its rounded corners and its edges.
  static Rect Middle(const Rect& rect, float share) {
    return {rect.x + rect.width * (1.0f - share) * 0.5f, rect.y + rect.height * (1.0f - share) * 0.5f,
            rect.width * share, rect.height * share};
  }

  UiKit kit_;
  // These point to objects in the scene and are set in BuildSampleWindow; they are null until
  // SetUp has run.
  SceneObject* panel_ = nullptr;
  Text* title_ = nullptr;
  Text* coinPrice_ = nullptr;
  Text* gemPrice_ = nullptr;
  Game::Content::UiButton close_, primary_, secondary_, disabled_;
  Game::Content::UiCounter coins_, gems_;
  Game::Content::UiProgressBar bar_;
  int plays_ = 0;
  int closes_ = 0;
};

// One frame serves all the colour and position checks. The clicks come last, so nothing they
// change can affect the captured picture.
TEST_P(UiKitDrawingTest, TheSampleWindowShowsItsPanelButtonsCountersBarAndTextsAndItsButtonsTakeClicks) {
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // Pixels of a rectangle, counted the way the probes count them.
  const auto area = [&](const Rect& rect) { return frame.Count(rect, [](Color) { return true; }); };
  const auto white = [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  // A narrow match for flat colour, used for letters and icons; the looser test below is for the
  // shaded fill of the bar.
  const auto gold = [](Color c) { return Frame::Near(c, Palette::kCoinGold, 0.08f); };
  // Gold in the shades the sprites' greys make of it.
  const auto warm = [](Color c) { return c.r > c.b + 0.4f && c.g > c.b + 0.2f; };
  // Compares channels with each other, so darker shades still count. The scene's grey stays out,
  // its blue being only 0.05 above its red.
  const auto blue = [](Color c) { return c.b > c.r + 0.3f && c.b > 0.5f; };

  // Black laid over the scene at the backdrop's alpha scales each channel by one minus that alpha:
  // at an alpha of 0.6, for example, 0.45 would become 0.18.
  const Color dimmed = Color::Lerp(kScene, Color::Black(), Palette::kBackdrop.a);
  // Opposite corners, each two pixels in from the edges, show that the backdrop reaches across the
  // whole window in either shape.
  EXPECT_TRUE(Frame::Near(frame.At(2, 2), dimmed, 0.03f)) << "the backdrop dims the scene";
  EXPECT_TRUE(Frame::Near(frame.At(frame.Width() - 3, frame.Height() - 3), dimmed, 0.03f));

  const Rect panel = ScreenRectOf(*panel_->GetComponent<RectTransform>());
  EXPECT_NEAR(Centre(panel).x, frame.Width() * 0.5f, 1.0f) << "centred however wide the window";
  EXPECT_NEAR(Centre(panel).y, frame.Height() * 0.5f, 1.0f);
  EXPECT_GT(panel.y, 0.0f) << "inside the window";
  EXPECT_LT(panel.YMax(), static_cast<float>(frame.Height()));
  // The ratio is about 0.726. Scaling width and height separately would change it in at least one
  // of the two shapes, since they differ in width but not in height.
  EXPECT_NEAR(panel.width / panel.height, 900.0f / 1240.0f, 0.01f) << "scaled as a whole, not stretched";
  // The panel is blended over the already dimmed scene, so the backdrop has to be worked out
  // first.
  const Color face = Color::Lerp(dimmed, Palette::kPanel, Palette::kPanel.a);
  // The margin at the left of the content, inside the border.
  const Rect gap{panel.x + panel.width * 0.03f, panel.y + panel.height * 0.2f, panel.width * 0.06f, panel.height * 0.6f};
  // The strip covers 3% to 9% of the panel's width, 27 to 81 of its 900 units. Every pixel must
  // match, so anything that spreads into this margin fails here.
  EXPECT_EQ(frame.CountNear(gap, face, 0.03f), area(gap)) << "the panel's face";
  // The probe is 6 by 4 pixels, 24 in all, and only a few need to match because the border is
  // thin; the wider tolerance allows for its blended edge.
  EXPECT_GT(frame.CountNear({panel.x, panel.y + panel.height * 0.5f, 6.0f, 4.0f}, Palette::kPanelBorder, 0.12f), 4)
      << "its border along the left edge";

  struct ButtonProbe {
    const char* what;
    const Game::Content::UiButton* button;
    Color colour;
  };
  for (const ButtonProbe& probe : {ButtonProbe{"primary", &primary_, Palette::kPrimaryButton},
                                   ButtonProbe{"secondary", &secondary_, Palette::kSecondaryButton},
                                   ButtonProbe{"disabled", &disabled_, Palette::kDisabled},
                                   ButtonProbe{"close", &close_, Palette::kWarning}}) {
    const Rect face = ScreenRectOf(*probe.button->face);
    // The label, icon and rounded corners cover part of the face, so a third in its colour is
    // enough.
    EXPECT_GT(frame.CountNear(face, probe.colour, 0.04f), area(face) / 3) << probe.what << " face in its colour";
    EXPECT_GT(frame.Count(face, white), area(face) / 40) << probe.what << " white label or icon on it";
  }
  EXPECT_GT(frame.Count(ScreenRectOf(*primary_.label), white), 150) << "the label's letters";
  EXPECT_GT(frame.Count(ScreenRectOf(*primary_.icon), white), area(ScreenRectOf(*primary_.icon)) / 8) << "the play icon";
  // Compared with the middle of the label, not its left edge, because the label's rectangle may
  // reach under the icon.
  EXPECT_LT(ScreenRectOf(*primary_.icon).XMax(), ScreenRectOf(*primary_.label).x + ScreenRectOf(*primary_.label).width * 0.5f)
      << "the icon at the left of the label";

  EXPECT_GT(frame.Count(ScreenRectOf(*title_), gold), 200) << "the title's letters in the title colour";
  EXPECT_GT(frame.Count(ScreenRectOf(*coins_.icon), gold), area(ScreenRectOf(*coins_.icon)) / 3) << "the coin";
  EXPECT_GT(frame.Count(ScreenRectOf(*coins_.amount), white), 100) << "the coins' number";
  EXPECT_GT(frame.Count(ScreenRectOf(*gems_.icon), blue), area(ScreenRectOf(*gems_.icon)) / 4) << "the gem";

  // The inline sprites come from the same white sheet as the icons and take the same colours.
  EXPECT_GT(frame.Count(ScreenRectOf(*coinPrice_), gold), 150) << "the price's inline coin in gold";
  // No blue at all here, and no gold in the gem's price, shows that the two sprite numbers are not
  // swapped and that each takes only its own tint.
  EXPECT_EQ(frame.Count(ScreenRectOf(*coinPrice_), blue), 0);
  EXPECT_GT(frame.Count(ScreenRectOf(*gemPrice_), blue), 150) << "the price's inline gem in blue";
  EXPECT_EQ(frame.Count(ScreenRectOf(*gemPrice_), gold), 0);
  EXPECT_GT(frame.Count(ScreenRectOf(*coinPrice_), white), 60) << "the white digits beside the coin";

  // Half full: gold in the left half of the track, the dark track in the right.
  const Rect bar = ScreenRectOf(*bar_.frame);
  // The probes span 10% to 35% and 65% to 90% of the width, clear of the fill's end at 50%, the
  // caption in the middle and the ends of the track.
  const Rect leftHalf{bar.x + bar.width * 0.1f, bar.y + bar.height * 0.3f, bar.width * 0.25f, bar.height * 0.4f};
  const Rect rightHalf{bar.x + bar.width * 0.65f, bar.y + bar.height * 0.3f, bar.width * 0.25f, bar.height * 0.4f};
  // Multiplied before dividing, since these are whole numbers: 9 / 10 on its own would be 0.
  EXPECT_GT(frame.Count(leftHalf, warm), area(leftHalf) * 9 / 10) << "the fill";
  EXPECT_EQ(frame.Count(rightHalf, warm), 0) << "nothing filled past the value";
  EXPECT_GT(frame.CountNear(rightHalf, Palette::kTrack, 0.03f), area(rightHalf) / 2) << "the empty track";
  EXPECT_GT(frame.Count(ScreenRectOf(*bar_.label), white), 40) << "the bar's caption";

  // Clicks the centre of the measured rectangle, so drawing and hit testing must agree on where
  // the button is. The counts add up over the three clicks.
  Click(Centre(ScreenRectOf(*primary_.face)));
  EXPECT_EQ(plays_, 1) << "the drawn button is where it is clicked";
  EXPECT_EQ(closes_, 0);
  Click(Centre(ScreenRectOf(*close_.face)));
  EXPECT_EQ(closes_, 1);
  // This point is outside the panel, so the total must stay at the 2 from the clicks before.
  Click({3.0f, 3.0f});
  EXPECT_EQ(plays_ + closes_, 2) << "the backdrop takes a press beside the panel";
}

// Runs the test once per shape, with Portrait or Wider at the end of its name.
INSTANTIATE_TEST_SUITE_P(Shapes, UiKitDrawingTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine::Testing
