#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/capsule_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/content/rope_content.h"
#include "game/duel/rope/bone_rope.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/duel/duel_world_test.h"

namespace GameTesting {
namespace {

using Game::Rope::BoneRope;

constexpr float kTolerance = 1e-4f;

// The rope of a match: its bones are its children, the capsule on its own object, its ends two
// hooks the test moves; a level stand-in answers whether the fight is ready.
class BoneRopeTest : public DuelWorldTest {
 protected:
  BoneRopeTest() { level = &Engine::SceneObject::Create("Level").AddComponent<DuelTestLevel>(); }

  BoneRope& MakeRope(int bones, int resolution, glm::vec3 start, glm::vec3 end) {
    auto& object = Engine::SceneObject::Create("Rope");
    for (int i = 0; i < bones; ++i) bonesMade.push_back(&Child(object, "Bone " + std::to_string(i)).Transform());
    capsule = &object.AddComponent<Engine::CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetDirection(Engine::CapsuleCollider::Axis::Z);
    rope = &object.AddComponent<BoneRope>();
    rope->resolution = resolution;
    rope->capsuleCollider = capsule;
    startHook = &Engine::SceneObject::Create("Player Hook").Transform();
    endHook = &Engine::SceneObject::Create("Opponent Hook").Transform();
    startHook->SetPosition(start);
    endHook->SetPosition(end);
    rope->lineStart = startHook;
    rope->lineEnd = endHook;
    return *rope;
  }

  int ActiveBones() const {
    int count = 0;
    for (const auto* bone : bonesMade) count += bone->GameObject().ActiveSelf() ? 1 : 0;
    return count;
  }

  DuelTestLevel* level = nullptr;
  BoneRope* rope = nullptr;
  Engine::CapsuleCollider* capsule = nullptr;
  Engine::Transform* startHook = nullptr;
  Engine::Transform* endHook = nullptr;
  std::vector<Engine::Transform*> bonesMade;
};

struct LayCase {
  const char* name;
  int bones;
  int resolution;
  float slack;
  float maxSag;
  glm::vec3 start;
  glm::vec3 end;
  // Bones laid along the rope (the samples) and bones left switched on.
  int samples;
  int active;
  // How far below the straight line the middle sample hangs.
  float middleSag;
};
void PrintTo(const LayCase& c, std::ostream* out) { *out << c.name; }

class BoneRopeLayTest : public BoneRopeTest, public ::testing::WithParamInterface<LayCase> {};

TEST_P(BoneRopeLayTest, BonesFollowTheSaggingLineAndOnlyTheLaidOnesStayActive) {
  const LayCase& c = GetParam();
  auto& laid = MakeRope(c.bones, c.resolution, c.start, c.end);
  laid.curvePercent = c.slack;
  laid.maxCurvePercent = c.maxSag;
  laid.SetEnabled(true);
  Steps(1);

  EXPECT_EQ(ActiveBones(), c.active);
  const float span = static_cast<float>(std::max(c.samples - 1, 1));
  const float sag = std::clamp(c.slack, 0.0f, c.maxSag);
  glm::vec3 previous = c.start;
  for (int k = 0; k <= c.samples && k < c.bones; ++k) {
    const float t = std::min(static_cast<float>(k) / span, 1.0f);
    const glm::vec3 expected = glm::mix(c.start, c.end, t) + glm::vec3(0.0f, -sag * t * (1.0f - t), 0.0f);
    const glm::vec3 at = bonesMade[k]->Position();
    EXPECT_NEAR(at.x, expected.x, kTolerance) << "bone " << k;
    EXPECT_NEAR(at.y, expected.y, kTolerance) << "bone " << k;
    EXPECT_NEAR(at.z, expected.z, kTolerance) << "bone " << k;
    // Each bone reaches back to the one before it: twice the gap, as the rope is shown at half size.
    EXPECT_NEAR(bonesMade[k]->LocalScale().z, 2.0f * glm::distance(at, previous), kTolerance) << "bone " << k;
    if (glm::distance(at, previous) > 1e-3f) {
      const glm::vec3 back = glm::normalize(previous - at);
      EXPECT_NEAR(glm::dot(bonesMade[k]->Forward(), back), 1.0f, kTolerance) << "bone " << k;
    }
    previous = at;
  }
  if (c.samples >= 2 && c.samples % 2 == 1) {
    const glm::vec3 middle = bonesMade[c.samples / 2]->Position();
    EXPECT_NEAR(middle.y - glm::mix(c.start, c.end, 0.5f).y, -c.middleSag, kTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Distances, BoneRopeLayTest,
    ::testing::Values(
        LayCase{"TautTwentyApart", 15, 15, 0.0f, 3.0f, {0, 1, 5}, {0, 1, -15}, 15, 15, 0.0f},
        LayCase{"SlackSagsAQuarterOfItInTheMiddle", 31, 15, 2.0f, 3.0f, {0, 1, 5}, {0, 1, -15}, 15, 16, 0.5f},
        LayCase{"SlackAboveTheLimitSagsAsTheLimit", 31, 15, 10.0f, 3.0f, {0, 1, 5}, {0, 1, -15}, 15, 16, 0.75f},
        LayCase{"NegativeSlackIsStraight", 31, 15, -4.0f, 3.0f, {0, 1, 5}, {0, 1, -15}, 15, 16, 0.0f},
        LayCase{"FewerBonesThanTheResolutionUseThemAll", 9, 15, 1.0f, 3.0f, {2, 0, 8}, {-2, 3, -4}, 9, 9, 0.25f},
        LayCase{"AShortRopeAcrossTheLine", 21, 7, 3.0f, 3.0f, {0, 0.5f, 1}, {0, 0.5f, -1}, 7, 8, 0.75f},
        LayCase{"OneBoneIsDrawnAsTheStraightLine", 5, 1, 2.0f, 3.0f, {0, 1, 5}, {0, 1, -15}, 1, 2, 0.0f},
        LayCase{"EndsTogether", 15, 15, 1.0f, 3.0f, {1, 1, 1}, {1, 1, 1}, 15, 15, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoneRopeTest, TheCapsuleSpansTheRopeFromItsMiddleFacingTheStart) {
  auto& laid = MakeRope(15, 15, {0, 1, 5}, {0, 1, -15});
  laid.SetEnabled(true);
  Steps(1);
  EXPECT_NEAR(capsule->Height(), 40.0f, kTolerance);
  const glm::vec3 middle = laid.Transform().Position();
  EXPECT_NEAR(glm::distance(middle, glm::vec3(0, 1, -5)), 0.0f, kTolerance);
  EXPECT_NEAR(glm::dot(laid.Transform().Forward(), glm::vec3(0, 0, 1)), 1.0f, kTolerance);

  // The ends move each frame and the rope follows in the same frame.
  endHook->SetPosition({0, 1, -25});
  Steps(1);
  EXPECT_NEAR(capsule->Height(), 60.0f, kTolerance);
  EXPECT_NEAR(bonesMade[14]->Position().z, -25.0f, kTolerance);
}

// Moves the opponent's hook in its Update, as the cars' and the match's frame work does.
class HookMover final : public Engine::Behaviour {
 public:
  Engine::Transform* hook = nullptr;
  float z = 0.0f;

 protected:
  void Update() override { hook->SetPosition({0.0f, 1.0f, z -= 1.0f}); }
};

TEST_F(BoneRopeTest, BonesAreLaidAfterTheFrameWorkOfComponentsEnabledLater) {
  auto& laid = MakeRope(15, 15, {0, 1, 5}, {0, 1, -15});
  laid.SetEnabled(true);
  Steps(1);
  // Enabled after the rope, the mover would run after it without the rope's later order.
  auto& mover = Engine::SceneObject::Create("Car").AddComponent<HookMover>();
  mover.hook = endHook;
  mover.z = -15.0f;
  Steps(1);
  EXPECT_NEAR(bonesMade[14]->Position().z, -16.0f, kTolerance);
  Steps(3);
  EXPECT_NEAR(bonesMade[14]->Position().z, -19.0f, kTolerance);
}

TEST_F(BoneRopeTest, NothingIsLaidUntilEnabledWhileNotReadyOrWhileAnEndIsMissing) {
  auto& laid = MakeRope(15, 15, {0, 1, 5}, {0, 1, -15});
  const glm::vec3 parked{0.0f, -100.0f, 0.0f};
  for (auto* bone : bonesMade) bone->SetPosition(parked);
  auto untouched = [&] {
    for (auto* bone : bonesMade) {
      if (glm::distance(bone->Position(), parked) > kTolerance || !bone->GameObject().ActiveSelf()) return false;
    }
    return true;
  };

  Steps(2);
  EXPECT_FALSE(laid.Enabled()) << "the rope waits for the level to enable it";
  EXPECT_TRUE(untouched());

  laid.SetEnabled(true);
  level->ready = false;
  Steps(2);
  EXPECT_TRUE(untouched()) << "level not ready";

  level->ready = true;
  laid.lineEnd = nullptr;
  Steps(2);
  EXPECT_TRUE(untouched()) << "no end";

  // An end whose object is gone counts as missing too.
  laid.lineEnd = endHook;
  Engine::Destroy(startHook->GameObject());
  Steps(1);  // destruction waits for the end of the frame
  for (auto* bone : bonesMade) bone->SetPosition(parked);
  Steps(2);
  EXPECT_TRUE(untouched()) << "start destroyed";
}

TEST_F(BoneRopeTest, WithoutALevelTheRopeDoesNothing) {
  Engine::Destroy(level->GameObject());
  Steps(1);
  auto& laid = MakeRope(15, 15, {0, 1, 5}, {0, 1, -15});
  for (auto* bone : bonesMade) bone->SetPosition({0, -100, 0});
  laid.SetEnabled(true);
  Steps(2);
  EXPECT_NEAR(bonesMade[14]->Position().y, -100.0f, kTolerance);
}

TEST_F(BoneRopeTest, ShowAndHideScaleTheRopeOverAQuarterSecond) {
  auto& laid = MakeRope(15, 15, {0, 1, 5}, {0, 1, -15});
  laid.Transform().SetLocalScale(glm::vec3(0.0f));
  laid.Hide();
  EXPECT_TRUE(laid.IsHidden());
  Steps(13);
  EXPECT_EQ(laid.Transform().LocalScale(), glm::vec3(0.0f));

  laid.Show();
  EXPECT_FALSE(laid.IsHidden());
  Steps(5);  // 0.1 s: on its way, not there
  const float midway = laid.Transform().LocalScale().x;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, BoneRope::kShownScale);
  Steps(8);
  EXPECT_NEAR(laid.Transform().LocalScale().x, 0.5f, kTolerance);
  EXPECT_NEAR(laid.Transform().LocalScale().y, 0.5f, kTolerance);
  EXPECT_NEAR(laid.Transform().LocalScale().z, 0.5f, kTolerance);

  // A hide that cuts a show short ends hidden: the show does not come back to finish its move.
  laid.Hide();
  Steps(5);
  laid.Show();
  Steps(2);
  laid.Hide();
  Steps(20);
  EXPECT_TRUE(laid.IsHidden());
  EXPECT_NEAR(laid.Transform().LocalScale().x, 0.0f, kTolerance);
}

}  // namespace
}  // namespace GameTesting

namespace GameTesting {
namespace {

// The shipped rope under a match whose object stands away from the origin, as in the scene.
TEST_F(BoneRopeTest, TheShippedRopeJoinsItsEndsWithSegmentsFromBoneToBone) {
  auto& match = Engine::SceneObject::Create("Match");
  match.Transform().SetPosition({3.0f, 0.5f, -2.0f});
  auto& shipped = Game::Content::AddRope(match);
  EXPECT_FALSE(shipped.Enabled());
  ASSERT_EQ(static_cast<int>(shipped.Parts().size()), Game::Content::kRopeBones);
  auto* ropeCapsule = shipped.capsuleCollider.Get();
  ASSERT_NE(ropeCapsule, nullptr);
  EXPECT_TRUE(ropeCapsule->IsTrigger());
  EXPECT_EQ(shipped.Transform().LocalScale(), glm::vec3(0.0f)) << "nothing shows before the level shows it";

  auto& start = Engine::SceneObject::Create("Player Hook").Transform();
  auto& end = Engine::SceneObject::Create("Opponent Hook").Transform();
  start.SetPosition({0.5f, 1.0f, 6.0f});
  end.SetPosition({-0.5f, 1.2f, -12.0f});
  shipped.lineStart = &start;
  shipped.lineEnd = &end;
  shipped.curvePercent = 1.0f;
  shipped.SetEnabled(true);
  shipped.Show();
  Seconds(0.5);

  const auto& parts = shipped.Parts();
  EXPECT_NEAR(glm::distance(parts.front()->Position(), start.Position()), 0.0f, kTolerance);
  EXPECT_NEAR(glm::distance(parts.back()->Position(), end.Position()), 0.0f, kTolerance);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // The far end of each bone's segment meets the bone before it: the rope has no gaps.
    const auto* segment = parts[i]->Find("Segment");
    ASSERT_NE(segment, nullptr);
    const glm::vec3 reach = segment->TransformPoint({0.0f, 0.0f, 0.5f});
    EXPECT_NEAR(glm::distance(reach, parts[i - 1]->Position()), 0.0f, 1e-3f) << "bone " << i;
    EXPECT_TRUE(parts[i]->GameObject().ActiveSelf());
  }
}

}  // namespace
}  // namespace GameTesting
