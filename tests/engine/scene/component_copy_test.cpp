// What copies of components keep and what they start without.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/event.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using ComponentCopyTest = WorldTest;

TEST(ConnectionCopyTest, ACopyStartsUnconnectedAndLeavesTheOriginalAlone) {
  Event<> event;
  int calls = 0;
  Connection original = event.Connect([&] { ++calls; });
  {
    // The inner scope ends the copy before the raise, so both its explicit Disconnect and its
    // destructor have run by the time the original is tested.
    Connection copy(original);
    EXPECT_FALSE(copy.Connected());
    EXPECT_TRUE(original.Connected());
    copy.Disconnect();
  }
  event.Raise();
  EXPECT_EQ(calls, 1) << "neither the copy's disconnect nor its end touched the original";
  EXPECT_EQ(event.Count(), 1u);
  original.Disconnect();
  EXPECT_TRUE(event.Empty());
}

// Subscribes itself when created, as the game's components do; no copy constructor of its own.
class Subscriber : public Behaviour {
 public:
  // Awake dereferences this without a check, so it has to be set before a Subscriber is created;
  // the test clears it at the end because its event is local.
  static inline Event<>* source = nullptr;
  int heard = 0;
  int setting = 0;

 protected:
  void Awake() override { subscription_ = source->Connect([this] { ++heard; }); }

 private:
  Connection subscription_;
};
static_assert(std::is_copy_constructible_v<Subscriber>, "a Connection member no longer blocks the copy");

TEST_F(ComponentCopyTest, AComponentHoldingAConnectionIsClonedAndSubscribesForItself) {
  Event<> source;
  Subscriber::source = &source;
  auto& original = SceneObject::Create("listener").AddComponent<Subscriber>();
  original.setting = 5;
  auto& copy = *Instantiate(original.GameObject()).GetComponent<Subscriber>();
  EXPECT_EQ(copy.setting, 5);
  // One connection is the original's and one is made by the copy's own Awake inside Instantiate;
  // the copied subscription_ brought none with it.
  EXPECT_EQ(source.Count(), 2u);

  source.Raise();
  EXPECT_EQ(original.heard, 1);
  EXPECT_EQ(copy.heard, 1);

  Destroy(copy.GameObject());
  // Destroy only queues the object; the end of this frame removes it, which brings the count from
  // 2 back to 1.
  world_.StepFrame(0.01);
  source.Raise();
  EXPECT_EQ(original.heard, 2) << "the copy's end did not end the original's subscription";
  EXPECT_EQ(source.Count(), 1u);
  Subscriber::source = nullptr;
}

}  // namespace
}  // namespace Engine::Testing
