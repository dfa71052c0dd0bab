/*
 * Steps a world by hand to check two line components: the trail, which gathers its own points as
 * its object moves, and the line, whose points are given to it. Points join and leave the trail
 * during steps, so its tests set the fields before the first one; the line test needs no step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/line_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

constexpr double kFrame = 0.02;
using TrailTest = WorldTest;

TEST_F(TrailTest, PointsNeedTheMinimumDistanceAndFallAwayAfterTheirTime) {
  auto& trail = SceneObject::Create("wheel").AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.minVertexDistance = 1.0f;
  world_.StepFrame(kFrame);
  ASSERT_EQ(trail.PositionCount(), 1);
  // 0.4 units a frame: a point every third frame.
  for (int i = 0; i < 6; ++i) {
    trail.Transform().Translate({0.4f, 0, 0});
    world_.StepFrame(kFrame);
  }
  EXPECT_EQ(trail.PositionCount(), 3);
  EXPECT_NEAR(trail.GetPosition(1).x, 1.2f, 1e-4f);
  // 30 frames of 0.02 s make 0.6 s, longer than the 0.5 s a point may live.
  world_.StepFrames(30, kFrame);  // standing still: the old points go, the head stays
  ASSERT_EQ(trail.PositionCount(), 1);
  EXPECT_NEAR(trail.GetPosition(0).x, 2.4f, 1e-4f);
}

TEST_F(TrailTest, EmittingOffAddsNothingAndClearEmpties) {
  auto& trail = SceneObject::Create("wheel").AddComponent<TrailRenderer>();
  trail.minVertexDistance = 0.0f;
  world_.StepFrames(3, kFrame);
  // With a minimum distance of zero even a trail that stands still gets one point a frame.
  EXPECT_EQ(trail.PositionCount(), 3);
  trail.emitting = false;
  world_.StepFrames(3, kFrame);
  EXPECT_EQ(trail.PositionCount(), 3);
  trail.Clear();
  EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(TrailTest, LinePointsWidthsAndColoursAlongTheLine) {
  auto& object = SceneObject::Create("line");
  auto& line = object.AddComponent<LineRenderer>();
  const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  line.SetPositions(points);
  line.startWidth = 1.0f;
  line.endWidth = 0.0f;
  line.startColor = Color::Black();
  line.endColor = Color::White();
  // Index 1 of three points is halfway along, so the width lies midway between 1 and 0.
  EXPECT_FLOAT_EQ(line.WidthAt(1), 0.5f);
  EXPECT_EQ(line.ColorAt(2), Color::White());

  line.SetPosition(5, {9, 9, 9});  // refused
  EXPECT_TRUE(Logged(LogKind::Error, "outside"));
  line.SetPositionCount(2);
  EXPECT_EQ(line.PositionCount(), 2);

  object.Transform().SetPosition({0, 10, 0});
  EXPECT_EQ(line.WorldPosition(1), glm::vec3(1, 0, 0));
  line.useWorldSpace = false;
  // In local space the object's position is added: (1, 0, 0) plus (0, 10, 0).
  EXPECT_EQ(line.WorldPosition(1), glm::vec3(1, 10, 0));
}

}  // namespace
}  // namespace Engine::Testing
