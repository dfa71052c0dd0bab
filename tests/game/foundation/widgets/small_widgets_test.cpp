/*
 * Covers several small helpers: a tap hint with a shrinking ring, a segmented progress bar, the
 * cutting of a sprite out of its texture, and debug settings and messages. The hint and bar tests
 * build coloured children with ColouredChild and read the result back through ColorOf. Hint timing
 * is checked frame by frame, while the bar reacts at once to its calls. The debug tests change
 * device facts that belong to the whole program, and their fixture restores them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"
#include "game/foundation/pools/node_pool.h"
#include "game/foundation/sounds/color_log.h"
#include "game/foundation/sounds/debug_config.h"
#include "game/foundation/sounds/debug_message.h"
#include "game/foundation/widgets/circle_hint.h"
#include "game/foundation/widgets/progress_bar.h"
#include "game/foundation/widgets/sprite_utils.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Engine::Color;
using Engine::SceneObject;

// Makes a new material for each child, so the children do not share a colour through a common
// material.
Engine::MeshRenderer& ColouredChild(SceneObject& parent, const std::string& name, Color color) {
  auto& child = SceneObject::Create(name);
  child.Transform().SetParent(&parent.Transform());
  auto& renderer = child.AddComponent<Engine::MeshRenderer>();
  auto material = std::make_shared<Engine::Material>();
  material->SetColor(Engine::Material::kColor, color);
  renderer.SetSharedMaterial(material);
  return renderer;
}

constexpr Color kGray{0.5f, 0.5f, 0.5f, 1.0f};

Color ColorOf(const Engine::MeshRenderer& renderer) { return renderer.EffectiveColor(Engine::Material::kColor); }

class SmallWidgetsTest : public GameTesting::FoundationTest {};

TEST_F(SmallWidgetsTest, CircleHintTurnsCorrectInTheTapWindowAndReturnsToItsPoolAtTheEnd) {
  auto& pool = SceneObject::Create("Hints");
  auto& hintObject = SceneObject::Create("Hint");
  hintObject.Transform().SetParent(&pool.Transform());
  auto& ring = SceneObject::Create("Ring");
  ring.Transform().SetParent(&hintObject.Transform());
  auto& circle = ColouredChild(hintObject, "Circle", Color::Red());
  auto& hint = hintObject.AddComponent<CircleHint>();
  hint.startScale = 2.0f;
  hint.correctScale = 1.0f;
  // The circle was built red, so white here, before a frame has run, comes from adding the hint
  // component.
  EXPECT_EQ(ColorOf(circle), Color::White()) << "coloured when created";

  Utils::NodePool<CircleHint> hints(pool.Transform());
  // The pool hands out the hint already standing under its transform instead of making another.
  CircleHint& played = hints.GetItem();
  ASSERT_EQ(&played, &hint);
  played.Play(0.5f, 1.0f);
  struct Frame {
    float ringScale;
    Color color;
  };
  // Frames of 0.2 s: the ring shrinks until the tap window opens at 0.5 s, then holds.
  const Frame frames[] = {{2.0f, Color::White()}, {1.6f, Color::White()}, {1.2f, Color::White()},
                          {1.0f, Color::Green()}};
  // The first frame shows time 0, so the four frames stand for 0, 0.2, 0.4 and 0.6 s. The ring
  // goes from scale 2 to 1 over 0.5 s: at 0.2 s it is 2 - 0.2 / 0.5 = 1.6, and at 0.6 s it is held
  // at 1.
  for (const auto& frame : frames) {
    world_.StepFrame(0.2);
    ASSERT_TRUE(hint.IsPlaying());
    EXPECT_NEAR(ring.Transform().LocalScale().x, frame.ringScale, 1e-5f);
    EXPECT_EQ(ColorOf(circle), frame.color);
  }
  for (int i = 0; i < 3 && hint.IsPlaying(); ++i) world_.StepFrame(0.2);
  EXPECT_FALSE(hint.IsPlaying());
  EXPECT_EQ(hints.FreeItems(), 1) << "back in its pool";
  EXPECT_EQ(ColorOf(circle), Color::White());
  // The ring is back at its start scale, so the hint is ready for the next use from the pool.
  EXPECT_FLOAT_EQ(ring.Transform().LocalScale().x, 2.0f);
}

class ProgressBarTest : public GameTesting::FoundationTest {
 protected:
  ProgressBar& MakeBar(int segments) {
    auto& object = SceneObject::Create("Bar");
    auto& parts = SceneObject::Create("Parts");
    // The local parts object hides the member of the same name, hence the this-> in front of the
    // list.
    for (int i = 0; i < segments; ++i) this->parts.push_back(&ColouredChild(parts, "Part", kGray));
    // The bar is inactive until progressParent is set, so that its activation already finds the
    // segments.
    object.SetActive(false);
    auto& bar = object.AddComponent<ProgressBar>();
    bar.progressParent = &parts.Transform();
    object.SetActive(true);
    bar.AllFilledWithGreen += [this] { ++filled; };
    return bar;
  }

  std::vector<Engine::MeshRenderer*> parts;
  int filled = 0;
};

TEST_F(ProgressBarTest, SegmentsFillInOrderAndOnlyAllSuccessesAnnounceTheFullBar) {
  auto& bar = MakeBar(3);
  bar.AddSuccess();
  bar.AddFail();
  bar.AddSuccess();
  bar.AddSuccess();  // nothing left
  EXPECT_EQ(filled, 0);
  EXPECT_EQ(ColorOf(*parts[0]), Color::Green());
  EXPECT_EQ(ColorOf(*parts[1]), Color::Red());
  EXPECT_EQ(ColorOf(*parts[2]), Color::Green());
  // The third success came when the three segments were used up, so it is neither shown nor
  // counted.
  EXPECT_EQ(bar.SuccessCount(), 2);

  bar.Clear();
  for (auto* part : parts) EXPECT_EQ(ColorOf(*part), kGray);
  // Three successes fill the bar and announce it; the fourth must not announce it again.
  for (int i = 0; i < 4; ++i) bar.AddSuccess();
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(bar.FailCount(), 0);
}

TEST(SpriteUtilsTest, AFullWidthSpriteKeepsItsTextureAndANarrowOneCopiesItsRectangle) {
  auto texture = std::make_shared<Engine::TextureImage>();
  texture->width = 4;
  texture->height = 2;
  // The first byte of a pixel is its index, row * 4 + column, so copied bytes tell where they came
  // from.
  for (int i = 0; i < 8; ++i) texture->pixels.insert(texture->pixels.end(), {std::uint8_t(i), 0, 0, 255});

  Engine::Sprite whole{"whole", texture, Engine::Rect{0, 0, 4, 2}};
  EXPECT_EQ(SpriteUtils::textureFromSprite(whole), texture);

  // The fractions are cut off: 1.7 and 1.2 give column 1 and row 1, and a width of 2.9 gives 2.
  // The copy therefore holds pixels 1 * 4 + 1 = 5 and 6.
  Engine::Sprite part{"part", texture, Engine::Rect{1.7f, 1.2f, 2.9f, 1.0f}};
  auto copy = SpriteUtils::textureFromSprite(part);
  ASSERT_NE(copy, texture);
  EXPECT_EQ(copy->width, 2);
  EXPECT_EQ(copy->height, 1);
  EXPECT_EQ(copy->pixels, (std::vector<std::uint8_t>{5, 0, 0, 255, 6, 0, 0, 255})) << "row 1, columns 1 and 2";
}

class DebugHelpersTest : public GameTesting::FoundationTest {
 protected:
  // Device facts outlive a test, so the detected ones are put back for whatever runs next.
  ~DebugHelpersTest() override { Engine::Application::SetDeviceFacts(Engine::DeviceFacts::Detect()); }
};

TEST_F(DebugHelpersTest, TheShippedConfigNamesAPanelOfferedOnlyInDevelopmentBuilds) {
  const DebugConfig& config = DebugConfig::Instance();
  EXPECT_EQ(config.debugPanel, "Debug/DebugPanel");
  // With the prefab registered, the empty result below is down to the kind of build and not to a
  // missing panel.
  Engine::Prefabs::Register(config.debugPanel, [](SceneObject&) {});
  Engine::DeviceFacts facts;
  Engine::Application::SetDeviceFacts(facts);
  EXPECT_EQ(config.GetDebugPanel(), std::nullopt);
  facts.isDevelopmentBuild = true;
  Engine::Application::SetDeviceFacts(facts);
  EXPECT_EQ(config.GetDebugPanel(), "Debug/DebugPanel");
}

TEST_F(DebugHelpersTest, MessagesCollectNumberedAndColourTagsWrap) {
  DebugMessage::Clear();
  // Taken straight after Clear, the text is just the numbered heading, which Flush must log in
  // front of the message.
  const std::string first = DebugMessage::Text();
  DebugMessage::Add("one");
  DebugMessage::Flush();
  EXPECT_TRUE(Logged(Engine::LogKind::Info, first + "one\n"));
  DebugMessage::Clear();
  EXPECT_NE(DebugMessage::Text(), first) << "the number moves on";
  // Finding the text at position 0 makes this a check of how the heading begins.
  EXPECT_EQ(first.rfind("Msg id : ", 0), 0u);
  EXPECT_EQ(ColorLog::RedMessage("x"), "<color=red>x</color>");
  EXPECT_EQ(ColorLog::BlueMessage("y"), "<color=blue>y</color>");
}

}  // namespace
