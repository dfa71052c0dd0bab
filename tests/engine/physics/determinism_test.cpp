/*
 * Runs one busy physics scene several times and compares complete text traces of what happened.
 * The recorders append each callback to a shared string as it arrives, so the order of the calls
 * counts as much as their content, and the final positions and wheel speeds are added at the end.
 * Between runs only the layout of memory is changed, which brings out results that depend on
 * addresses, such as an iteration ordered by pointer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/wheel_collider.h"
#include "engine/time/time.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

std::string Exact(float value) {
  char text[32];
  // Hexadecimal notation gives a float exactly, so two values that differ in the last bit give
  // different text; rounded decimals could hide that.
  std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
  return text;
}

std::string Exact(glm::vec3 v) { return Exact(v.x) + "," + Exact(v.y) + "," + Exact(v.z); }

// Writes every physics callback with the frame, and for collisions the exact first contact and
// impulse, so that any difference between two runs shows.
class TraceRecorder : public Behaviour {
 public:
  explicit TraceRecorder(std::string* trace) : trace_(trace) {}

 protected:
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& collision) override { Note("CollisionEnter", collision); }
  void OnCollisionStay(const Collision& collision) override { Note("CollisionStay", collision); }
  // An exit is noted by its collider alone, without impulse or contacts.
  void OnCollisionExit(const Collision& collision) override { Note("CollisionExit", *collision.collider); }

 private:
  void Note(const char* call, const Collider& other) {
    *trace_ += std::to_string(Time::FrameCount()) + " " + GameObject().Name() + " " + call + " " + other.GameObject().Name() + "\n";
  }
  void Note(const char* call, const Collision& collision) {
    Note(call, *collision.collider);
    *trace_ += "  " + Exact(collision.impulse) + " " + std::to_string(collision.contacts.size());
    if (!collision.contacts.empty()) *trace_ += " " + Exact(collision.contacts.front().point);
    *trace_ += "\n";
  }
  std::string* trace_;
};

// A scripted scene in a world of its own: a pile of crates and balls dropped at seeded places into a
// zone, a car driving and steering through them, some crates taken away and a layer pair switched
// off and on while things touch. `padding` first fills and frees memory of many sizes, so that the
// objects of two runs lie at other addresses and in another address order.
std::string RunScene(std::int32_t seed, int padding) {
  std::vector<std::unique_ptr<char[]>> junk;
  // Sizes run from 16 to at most 715 bytes: i = 1 gives 53 and i = 19 gives 16 + 703 % 700 = 19.
  // Freeing every second block then leaves holes for the scene's objects to land in.
  for (int i = 0; i < padding; ++i) junk.push_back(std::make_unique<char[]>(16 + (i * 37) % 700));
  for (std::size_t i = 0; i < junk.size(); i += 2) junk[i].reset();

  // Declared before the world and so destroyed after it: the recorders inside the world point to
  // this string.
  std::string trace;
  World world;
  // Seeded before the first draw. The scene depends on the order of the draws too, so one more or
  // one fewer changes everything that is built after it.
  Random::InitState(seed);
  auto& ground = SceneObject::Create("ground");
  ground.Transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
  ground.AddComponent<TraceRecorder>(&trace);
  ground.SetLayer(9);
  auto& zone = SceneObject::Create("zone");
  zone.Transform().SetPosition({0.0f, 1.0f, 4.0f});
  auto& zoneBox = zone.AddComponent<BoxCollider>();
  zoneBox.SetSize({6.0f, 2.0f, 6.0f});
  zoneBox.SetIsTrigger(true);
  zone.AddComponent<TraceRecorder>(&trace);
  std::vector<Ref<SceneObject>> loose;
  for (int i = 0; i < 30; ++i) {
    auto& piece = SceneObject::Create("piece" + std::to_string(i));
    // Braces guarantee that the three draws are made from left to right. As arguments in
    // parentheses their order would be up to the compiler, and so would the scene.
    piece.Transform().SetPosition({Random::Range(-4.0f, 4.0f), Random::Range(0.5f, 6.0f), Random::Range(0.0f, 8.0f)});
    piece.Transform().SetRotation(Random::RotationUniform());
    if (i % 3 == 0) {
      piece.AddComponent<SphereCollider>().SetRadius(Random::Range(0.2f, 0.5f));
    } else {
      piece.AddComponent<BoxCollider>().SetSize(glm::vec3(Random::Range(0.3f, 1.0f)));
    }
    piece.AddComponent<Rigidbody>().SetMass(Random::Range(1.0f, 20.0f));
    if (i % 4 == 0) piece.AddComponent<TraceRecorder>(&trace);
    // The even pieces share layer 8, which is later set to ignore the ground's layer 9. The odd
    // ones and the car stay on layer 0 and keep their footing.
    piece.SetLayer(i % 2 == 0 ? 8 : 0);
    loose.emplace_back(&piece);
  }
  auto& car = SceneObject::Create("car");
  car.Transform().SetPosition({0.0f, 0.8f, -6.0f});
  car.AddComponent<BoxCollider>().SetSize({1.8f, 0.5f, 4.0f});
  auto& body = car.AddComponent<Rigidbody>();
  body.SetMass(800.0f);
  car.AddComponent<TraceRecorder>(&trace);
  std::vector<WheelCollider*> wheels;
  for (float x : {-0.8f, 0.8f}) {
    for (float z : {1.4f, -1.4f}) {
      auto& wheel = SceneObject::Create("wheel");
      wheel.Transform().SetParent(&car.Transform(), false);
      wheel.Transform().SetLocalPosition({x, -0.1f, z});
      auto& collider = wheel.AddComponent<WheelCollider>();
      collider.SetRadius(0.4f);
      // Only the two front wheels steer, so only they draw a number.
      if (z > 0.0f) collider.SetSteerAngle(Random::Range(-10.0f, 10.0f));
      wheels.push_back(&collider);
    }
  }
  for (int frame = 0; frame < 180; ++frame) {
    if (frame == 20) body.SetVelocity({0.0f, 0.0f, 6.0f});
    if (frame == 60) {
      // Takes pieces 0, 5, 10, 15, 20 and 25. Their Refs turn false, and the final listing skips
      // them.
      for (std::size_t i = 0; i < loose.size(); i += 5) Destroy(*loose[i]);
    }
    // For 20 frames, or 0.4 s, the pieces on layer 8 lose the ground, which adds exits to the
    // trace and, once the pair is back, new contacts.
    if (frame == 90) Physics::IgnoreLayerCollision(8, 9);
    if (frame == 110) Physics::IgnoreLayerCollision(8, 9, false);
    world.StepFrame(0.02);
  }
  for (const auto& piece : loose) {
    if (!piece) continue;
    trace += piece->Name() + " " + Exact(piece->Transform().Position()) + " " +
             Exact(glm::eulerAngles(piece->Transform().Rotation())) + "\n";
  }
  trace += "car " + Exact(car.Transform().Position()) + "\n";
  for (auto* wheel : wheels) trace += "wheel " + Exact(wheel->Rpm()) + " " + std::to_string(wheel->IsGrounded()) + "\n";
  return trace;
}

TEST(PhysicsDeterminismTest, TheSameSceneTwiceGivesTheSameTraceBitForBit) {
  LogCapture logs;
  const std::string first = RunScene(7, 0);
  // These three checks make sure that the scene produces events at all; traces without any would
  // agree too easily.
  ASSERT_NE(first.find("CollisionEnter"), std::string::npos);
  ASSERT_NE(first.find("TriggerEnter"), std::string::npos);
  ASSERT_NE(first.find("CollisionExit"), std::string::npos);
  for (int padding : {1, 300, 5000}) {
    const std::string again = RunScene(7, padding);
    EXPECT_EQ(again, first) << "with " << padding << " allocations in between";
  }
  // The counter-check: another seed has to give another trace, or the equality above would say
  // nothing.
  EXPECT_NE(RunScene(8, 0), first) << "the trace follows the scene";
}

}  // namespace
}  // namespace Engine::Testing
