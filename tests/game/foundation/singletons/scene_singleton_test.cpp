/*
 * Checks two ways of sharing one instance: a component found through the current world's scenes,
 * and a plain object that lasts for the whole process. For the component, the tests follow the
 * instance as objects are created, activated, destroyed and unloaded, and as worlds are nested.
 * Destruction and scene loading take effect only when a frame is stepped, so each test steps the
 * world before looking again.
 */
#include "game/foundation/singletons/scene_singleton.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "game/foundation/singletons/singleton.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Engine::SceneObject;

class Referee : public Utils::SceneSingleton<Referee> {
 public:
  // Declaring the copy constructor suppresses the implicit default one, so it has to be requested
  // explicitly.
  Referee() = default;
  Referee(const Referee&) = default;
  int createdCalls = 0;

 protected:
  void OnCreated() override {
    // The override replaces the base hook, so it calls it to keep the singleton's own creation
    // work.
    SceneSingleton::OnCreated();
    ++createdCalls;
  }
};

class Scoreboard : public Utils::SceneSingleton<Scoreboard> {};

using SceneSingletonTest = Engine::Testing::WorldTest;

TEST_F(SceneSingletonTest, MostRecentlyCreatedWinsAndTheFirstIsFoundAgainWhenItGoes) {
  auto& first = SceneObject::Create("First").AddComponent<Referee>();
  EXPECT_EQ(Referee::Instance(), &first);
  auto& second = SceneObject::Create("Second").AddComponent<Referee>();
  EXPECT_EQ(Referee::Instance(), &second);
  EXPECT_EQ(second.createdCalls, 1);

  Engine::Destroy(second.GameObject());
  // Destruction waits for the end of the frame: until then the second is still the instance.
  EXPECT_EQ(Referee::Instance(), &second);
  world_.StepFrame(0.1);
  EXPECT_EQ(Referee::Instance(), &first);
}

TEST_F(SceneSingletonTest, FoundOnFirstUseWithoutBeingCreatedAndNeverMade) {
  EXPECT_FALSE(Scoreboard::IsInstanceExists());
  EXPECT_EQ(Scoreboard::Instance(), nullptr);

  // Made inactive: its creation has not run, and inactive objects are not looked at.
  auto& object = SceneObject::Create("Board");
  object.SetActive(false);
  auto& board = object.AddComponent<Scoreboard>();
  EXPECT_EQ(Scoreboard::Instance(), nullptr);

  object.SetActive(true);
  EXPECT_EQ(Scoreboard::Instance(), &board);
  // Inactive objects are included in this search, so a count of one proves that the earlier
  // lookups did not create a component.
  EXPECT_EQ(Engine::FindObjectsOfType<Scoreboard>(true).size(), 1u);
}

TEST_F(SceneSingletonTest, ClearedWhenItsSceneIsUnloaded) {
  Referee* made = nullptr;
  // The callback runs when the scene is loaded during a frame step, so made stays null until then.
  Engine::SceneManager::Register("Arena", [&](Engine::Scene&) {
    made = &SceneObject::Create("Referee").AddComponent<Referee>();
  });
  Engine::SceneManager::LoadSceneAsync("Arena");
  world_.StepFrame(0.1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Referee::Instance(), made);

  Engine::SceneManager::UnloadSceneAsync("Arena");
  world_.StepFrames(2, 0.1);
  EXPECT_EQ(Referee::Instance(), nullptr);
}

TEST_F(SceneSingletonTest, AnInstanceFromAnEarlierWorldIsNotHandedOut) {
  {
    Engine::World other;
    SceneObject::Create("Old").AddComponent<Referee>();
    EXPECT_NE(Referee::Instance(), nullptr);
  }
  // Ending the inner world takes its component along, and the lookup now gives null, not a pointer
  // into that world.
  EXPECT_EQ(Referee::Instance(), nullptr);
}

// The instance is the world's: a world made inside another finds only its own scenes' instance,
// and the outer one's is still there when it ends.
TEST_F(SceneSingletonTest, AWorldInsideAnotherSeesOnlyItsOwnInstance) {
  auto& outer = SceneObject::Create("Outer").AddComponent<Referee>();
  ASSERT_EQ(Referee::Instance(), &outer);
  {
    Engine::World inner;
    EXPECT_EQ(Referee::Instance(), nullptr);
    auto& own = SceneObject::Create("Inner").AddComponent<Referee>();
    EXPECT_EQ(Referee::Instance(), &own);
  }
  EXPECT_EQ(Referee::Instance(), &outer);
}

struct Counter : Utils::Singleton<Counter> {
  int value = 0;
};

TEST(SingletonTest, OneInstancePerProcess) {
  // The value stays set for the rest of the process, beyond this test.
  Counter::Instance().value = 7;
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
  EXPECT_EQ(Counter::Instance().value, 7);
}

}  // namespace
