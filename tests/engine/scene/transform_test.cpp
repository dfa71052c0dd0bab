/*
 * Checks the transform's conventions and arithmetic: axes, Euler angles, conversion between local
 * and world space, the order and lookup of children, and the refusal of cycles. Expected values
 * are mostly worked out by hand. The test of kept world poses instead recomputes them from the
 * local values up the parent chain, so a stale pose shows up as a difference between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/transform.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using TransformTest = WorldTest;

// Compares each component with an absolute tolerance of 1e-4, since rotations in floats leave tiny
// remainders where the exact result is 0. The vectors are printed because the combined check alone
// would only report false.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
      << ", " << expected.z << ")";
}

TEST_F(TransformTest, AxesAreZForwardYUp) {
  auto& t = SceneObject::Create("car").Transform();
  ExpectNear(t.Forward(), {0, 0, 1});
  ExpectNear(t.Up(), {0, 1, 0});
  ExpectNear(t.Right(), {1, 0, 0});
  t.SetEulerAngles({0, 90, 0});  // a positive yaw turns right
  ExpectNear(t.Forward(), {1, 0, 0});
  t.SetEulerAngles({0, 180, 0});
  ExpectNear(t.Forward(), {0, 0, -1});
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  // Each row holds the angles set and the angles read back. Negative or large values wrap by a
  // full turn: -90 + 360 = 270, 450 - 360 = 90, -30 + 360 = 330. The row with three different
  // angles also shows that setting and reading agree on the order of the axes.
  const glm::vec3 cases[][2] = {
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{30, 45, 10}, {30, 45, 10}},
      {{-30, 0, 0}, {330, 0, 0}},
  };
  // One transform serves all rows, so each set must replace the previous rotation entirely.
  auto& t = SceneObject::Create("t").Transform();
  for (const auto& c : cases) {
    t.SetLocalEulerAngles(c[0]);
    ExpectNear(t.LocalEulerAngles(), c[1]);
  }
}

TEST_F(TransformTest, LocalAndWorldConvertThroughTheParent) {
  auto& parent = SceneObject::Create("parent").Transform();
  auto& child = SceneObject::Create("child").Transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  // With false the child keeps its local values, so the parent's pose applies to them in full.
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the yaw of 90
  // turns it to (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
  // A direction is only rotated and keeps its length, while a vector is scaled too, which gives 1
  // here and 2 on the next line. Neither takes the parent's position.
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});

  child.SetPosition({10, 0, 4});
  // The way back in reverse: minus the parent's position leaves (0, 0, 4), undoing the yaw gives
  // (-4, 0, 0), and halving for the scale gives (-2, 0, 0).
  ExpectNear(child.LocalPosition(), {-2, 0, 0});

  // Keeping the world pose when reparenting.
  child.SetParent(nullptr, true);
  ExpectNear(child.Position(), {10, 0, 4});
  // The child's own scale was 1 under a parent of 2, so as a root it must carry the 2 itself to
  // look unchanged.
  ExpectNear(child.LossyScale(), {2, 2, 2});
  ExpectNear(child.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, ChildrenKeepOrderAndSiblingIndexMovesThem) {
  auto& parent = SceneObject::Create("parent").Transform();
  // Stays in creation order whatever the siblings do, so kids[2] is "c" throughout.
  std::vector<Transform*> kids;
  for (const char* name : {"a", "b", "c"}) {
    kids.push_back(&SceneObject::Create(name).Transform());
    kids.back()->SetParent(&parent);
  }
  auto names = [&] {
    std::string s;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) s += parent.GetChild(i).GameObject().Name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  kids[2]->SetSiblingIndex(0);
  EXPECT_EQ(names(), "cab");
  kids[2]->SetAsLastSibling();
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(kids[1]->GetSiblingIndex(), 1);
  EXPECT_EQ(parent.Find("b"), kids[1]);
  // The root is the topmost ancestor, not the direct child itself.
  EXPECT_EQ(&kids[0]->Root(), &parent);
}

TEST_F(TransformTest, FindWalksAPathOfChildNamesThroughInactiveObjects) {
  auto& car = SceneObject::Create("car").Transform();
  auto make = [](const char* name, Transform& parent) -> Transform& {
    auto& made = SceneObject::Create(name).Transform();
    made.SetParent(&parent);
    return made;
  };
  auto& body = make("Body", car);
  auto& wheel = make("Wheel", body);
  auto& hub = make("Hub", wheel);
  make("Wheel", car);  // same name one level up: the path decides
  body.GameObject().SetActive(false);
  struct Case {
    const char* path;
    Transform* found;
  };
  // Each part must name a direct child of the object found so far. "Body/Hub" fails because it
  // skips a level, and "Wheel/Hub" because the car's own Wheel has no Hub, though the one under
  // Body has. A leading or trailing slash finds nothing either. The inactive Body does not hide
  // what is below it.
  for (const auto& [path, found] : std::vector<Case>{{"Body", &body},
                                                     {"Body/Wheel", &wheel},
                                                     {"Body/Wheel/Hub", &hub},
                                                     {"Body/Hub", nullptr},
                                                     {"Wheel/Hub", nullptr},
                                                     {"Body/", nullptr},
                                                     {"/Body", nullptr},
                                                     {"", nullptr}}) {
    EXPECT_EQ(car.Find(path), found) << path;
  }
}

// The world pose is kept between reads; every change of a local pose or of a parent above must show
// in the poses below it at the next read, whichever way it was made.
glm::mat4 PoseFromLocals(const Transform& t) {
  // Reads nothing but local values, so it cannot pick up a kept world pose. The factors apply from
  // right to left: scale, rotation, then translation.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                    glm::scale(glm::mat4(1.0f), t.LocalScale());
  // The parent's matrix goes on the left, as it applies after the child's own; the recursion ends
  // at a root.
  return t.Parent() != nullptr ? PoseFromLocals(*t.Parent()) * local : local;
}

TEST_F(TransformTest, AKeptWorldPoseFollowsEveryChangeAbove) {
  struct Case {
    const char* name;
    // The leaf is not passed in, so a case can only alter what lies above it and the leaf has to
    // notice.
    std::function<void(Transform& root, Transform& middle, Transform& other)> change;
  };
  const Case cases[] = {
      {"local position", [](Transform&, Transform& m, Transform&) { m.SetLocalPosition({1, 2, 3}); }},
      {"local rotation", [](Transform& r, Transform&, Transform&) { r.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
      {"local scale", [](Transform& r, Transform&, Transform&) { r.SetLocalScale({2, 3, 4}); }},
      {"local euler angles", [](Transform&, Transform& m, Transform&) { m.SetLocalEulerAngles({10, 20, 30}); }},
      {"world position", [](Transform&, Transform& m, Transform&) { m.SetPosition({-4, 0, 9}); }},
      {"world rotation", [](Transform&, Transform& m, Transform&) { m.SetRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0))); }},
      {"euler angles", [](Transform& r, Transform&, Transform&) { r.SetEulerAngles({0, 90, 0}); }},
      {"position and rotation", [](Transform& r, Transform&, Transform&) {
         r.SetPositionAndRotation({5, 5, 5}, glm::angleAxis(2.0f, glm::vec3(0, 0, 1)));
       }},
      {"translate", [](Transform& r, Transform&, Transform&) { r.Translate({0, 7, 0}); }},
      {"rotate", [](Transform&, Transform& m, Transform&) { m.Rotate({0, 45, 0}); }},
      {"look at", [](Transform& r, Transform&, Transform&) { r.LookAt({10, 0, -3}); }},
      {"new parent, world pose kept", [](Transform&, Transform& m, Transform& o) { m.SetParent(&o, true); }},
      {"new parent, local pose kept", [](Transform&, Transform& m, Transform& o) { m.SetParent(&o, false); }},
      {"made a root, local pose kept", [](Transform&, Transform& m, Transform&) { m.SetParent(nullptr, false); }},
      {"the new parent moves", [](Transform&, Transform& m, Transform& o) {
         // The read between the two steps matters: it makes the pose under the new parent a kept
         // one, which the scaling that follows must then invalidate.
         m.SetParent(&o, false);
         (void)m.Position();
         o.SetLocalScale({0.5f, 0.5f, 0.5f});
       }},
  };
  // Every case builds its own four objects, so no change carries over to the next. The names
  // repeat, but the objects are reached by reference and not by lookup.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& root = SceneObject::Create("root").Transform();
    auto& middle = SceneObject::Create("middle").Transform();
    auto& leaf = SceneObject::Create("leaf").Transform();
    auto& other = SceneObject::Create("other").Transform();
    other.SetPositionAndRotation({0, -3, 1}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    middle.SetParent(&root, false);
    leaf.SetParent(&middle, false);
    root.SetPosition({1, 0, 0});
    middle.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 1});
    // Read first, so that the poses are kept when the change comes.
    (void)leaf.Position();
    (void)leaf.Rotation();
    (void)other.Position();
    c.change(root, middle, other);
    // Taken after the change, from the local values as the change left them.
    const glm::mat4 expected = PoseFromLocals(leaf);
    // Column 3 of a glm matrix holds the translation, which is the leaf's origin in world space.
    ExpectNear(leaf.Position(), glm::vec3(expected[3]));
    // The last component of 1 makes the translation count, as it must for a point.
    ExpectNear(leaf.TransformPoint({1, 1, 1}), glm::vec3(expected * glm::vec4(1, 1, 1, 1)));
    // Multiplied from the local rotations because the matrix also contains scale, uneven in one
    // case. When the middle object has become a root there is no grandparent, and the identity,
    // written with w first, takes its place.
    const glm::quat rotation = (leaf.Parent()->Parent() != nullptr ? leaf.Parent()->Parent()->LocalRotation() : glm::quat(1, 0, 0, 0)) *
                               leaf.Parent()->LocalRotation() * leaf.LocalRotation();
    // A quaternion and its negative describe the same rotation, so a dot product of 1 or -1 is a
    // match.
    EXPECT_NEAR(std::abs(glm::dot(leaf.Rotation(), rotation)), 1.0f, 1e-5f);
  }
}

TEST_F(TransformTest, ParentCyclesAreRefused) {
  auto& a = SceneObject::Create("a").Transform();
  auto& b = SceneObject::Create("b").Transform();
  b.SetParent(&a);
  // The parent would end up below its own child. This call and the next, an object under itself,
  // each log an error and leave both parents as they were.
  a.SetParent(&b);
  a.SetParent(&a);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_EQ(CountLogs(LogKind::Error), 2);
}

}  // namespace
}  // namespace Engine::Testing
