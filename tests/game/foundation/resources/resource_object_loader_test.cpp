/*
 * Checks a loader that builds an object from a resource path under its own node and reports the
 * outcome through one of two callbacks. Load only starts the work: the first frame step finishes
 * it and the second makes the callback, so the tests step single frames where the order matters.
 * The fixture records each callback in calls and counts prefab builds in built, which together
 * show a lost or doubled load.
 */
#include "game/foundation/resources/resource_object_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/prefabs.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Engine::SceneObject;
using Utils::ResourceObjectLoader;

class ResourceObjectLoaderTest : public Engine::Testing::WorldTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ResourceObjectLoaderTest() {
    Engine::Prefabs::Register("Maps/Desert", [this](SceneObject& root) {
      // Tells an ignored Load from a repeated one, which would leave the same path and name
      // behind.
      ++built;
      auto& dune = SceneObject::Create("Dune");
      dune.Transform().SetParent(&root.Transform());
    });
  }

  void Load(const std::string& path) {
    loader.Load(
        path, [this](SceneObject& loaded) { calls.push_back("completed:" + loaded.Name()); },
        [this] { calls.push_back("failed"); });
  }

  ResourceObjectLoader& loader = SceneObject::Create("Map Slot").AddComponent<ResourceObjectLoader>();
  std::vector<std::string> calls;
  int built = 0;
};

TEST_F(ResourceObjectLoaderTest, LoadsUnderItsNodeAndCallsBackOneFrameAfterTheLoadFinished) {
  Load("Maps/Desert");
  EXPECT_TRUE(loader.IsLoading());
  EXPECT_FALSE(loader.IsLoaded());
  EXPECT_EQ(loader.LoadingProgress(), 0.0f);
  EXPECT_EQ(loader.LoadedPath(), "Maps/Desert");
  EXPECT_TRUE(calls.empty());

  world_.StepFrame(kFrame);
  EXPECT_FALSE(loader.IsLoading());
  EXPECT_TRUE(loader.IsLoaded());
  EXPECT_EQ(loader.LoadingProgress(), 1.0f);
  ASSERT_NE(loader.LoadedObject(), nullptr);
  EXPECT_EQ(loader.LoadedObject()->Transform().Parent(), &loader.Transform());
  EXPECT_TRUE(calls.empty());

  world_.StepFrame(kFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"completed:Desert"});
  // Further frames must not repeat the callback.
  world_.StepFrames(3, kFrame);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(built, 1);
}

// Load is repeated at three moments: while loading, when loaded with the callback still due, and
// after the callback. An ignored call gets neither callback, so its caller hears nothing.
TEST_F(ResourceObjectLoaderTest, LoadWhileLoadingOrLoadedIsIgnored) {
  Load("Maps/Desert");
  Load("Maps/Desert");
  world_.StepFrame(kFrame);
  Load("Maps/Desert");
  world_.StepFrames(3, kFrame);
  Load("Maps/Other");
  world_.StepFrames(3, kFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"completed:Desert"});
  EXPECT_EQ(built, 1);
  EXPECT_EQ(loader.LoadedPath(), "Maps/Desert");
}

TEST_F(ResourceObjectLoaderTest, EmptyPathFailsAtOnceWithOneErrorLine) {
  Load("");
  // The callback has run before Load returned, with no frame step, so a caller must be ready for
  // it inside the call.
  EXPECT_EQ(calls, std::vector<std::string>{"failed"});
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 1);
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "There isn't any object: "));
  EXPECT_FALSE(loader.IsLoading());
  EXPECT_FALSE(loader.IsLoaded());
  world_.StepFrames(3, kFrame);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(loader.LoadedObject(), nullptr);
}

TEST_F(ResourceObjectLoaderTest, APathWithoutAnObjectFailsAFrameLaterAndUnloads) {
  Load("Maps/Nowhere");
  world_.StepFrame(kFrame);
  EXPECT_TRUE(calls.empty());
  // The error is logged in the step that finds no object; the callback and the return to idle
  // follow one step later.
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "There isn't any object: Maps/Nowhere"));
  world_.StepFrame(kFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"failed"});
  EXPECT_FALSE(loader.IsLoaded());
  EXPECT_FALSE(loader.IsLoading());
  EXPECT_EQ(loader.LoadingProgress(), 0.0f);

  // Idle again: the slot takes the next load.
  Load("Maps/Desert");
  world_.StepFrames(2, kFrame);
  EXPECT_EQ(calls.back(), "completed:Desert");
}

TEST_F(ResourceObjectLoaderTest, UnloadBeforeTheLoadFinishesMeansNoCallbackEver) {
  Load("Maps/Desert");
  loader.Unload();
  world_.StepFrames(5, kFrame);
  EXPECT_TRUE(calls.empty());
  // The load was dropped before its first step, so the prefab was not even built.
  EXPECT_EQ(built, 0);
  EXPECT_EQ(loader.LoadedObject(), nullptr);

  // Between the load and its callback, too.
  Load("Maps/Desert");
  world_.StepFrame(kFrame);
  // Here the object is already there, and only the pending callback is left to cancel.
  loader.Unload();
  world_.StepFrames(5, kFrame);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ResourceObjectLoaderTest, UnloadDestroysTheInstance) {
  Load("Maps/Desert");
  world_.StepFrames(2, kFrame);
  // The reference turns false once its object is destroyed, so it can be tested after the loader
  // has let go.
  Engine::Ref<SceneObject> loaded = loader.LoadedObject();
  ASSERT_TRUE(loaded);
  loader.Unload();
  EXPECT_EQ(loader.LoadedObject(), nullptr);
  EXPECT_FALSE(loader.IsLoaded());
  // The loader forgets the object at once, but its destruction is checked only after a frame step.
  world_.StepFrame(kFrame);
  EXPECT_FALSE(loaded);
}

}  // namespace
