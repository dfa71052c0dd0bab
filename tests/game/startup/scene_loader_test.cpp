/*
 * Exercises two scene-loading components against small scenes registered by the fixture. One hands
 * a loaded scene's root objects to a success callback and refuses a request made while another is
 * under way; the other loads scenes by name and raises an event with the loaded scene. Loading
 * takes frames to finish, so the results are checked after StepFrames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/foundation/startup/scene_loader.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace GameTesting {
namespace {

class SceneLoaderTest : public FoundationTest {
 protected:
  SceneLoaderTest() {
    Engine::SceneManager::Register("Host", [](Engine::Scene&) {});
    Engine::SceneManager::Register("Filled", [](Engine::Scene&) { Engine::SceneObject::Create("Root"); });
    Engine::SceneManager::Register("Empty", [](Engine::Scene&) {});
    world_.Start("Host");
  }
};

TEST_F(SceneLoaderTest, HandsOverTheRootsAFrameAfterLoadingAndTakesOneSceneAtATime) {
  auto& loader = Engine::SceneObject::Create("Loader").AddComponent<SceneLoader>();
  std::vector<std::string> roots;
  int failures = 0;
  auto success = [&](const std::vector<Engine::SceneObject*>& objects) {
    for (auto* object : objects) roots.push_back(object->Name());
  };
  ASSERT_TRUE(loader.Load("Filled", true, true, success, [&] { ++failures; }));
  // Refused because the request for Filled is still open: no frame has run since it was made.
  EXPECT_FALSE(loader.Load("Empty", false, true, success, [&] { ++failures; }));
  world_.StepFrames(4, 0.02);
  EXPECT_EQ(roots, (std::vector<std::string>{"Root"}));

  ASSERT_TRUE(loader.Unload());
  // A frame passes after Unload() before the next request, which must then be accepted.
  world_.StepFrames(1, 0.02);
  ASSERT_TRUE(loader.Load("Empty", false, true, success, [&] { ++failures; }));
  world_.StepFrames(2, 0.02);
  // The three requests share this counter, so 1 covers the whole test, not the last load alone.
  EXPECT_EQ(failures, 1);
}

TEST_F(SceneLoaderTest, TheAdditiveLoaderAnnouncesEachLoadedScene) {
  auto& loader = Engine::SceneObject::Create("Loader").AddComponent<AdditiveSceneLoader>();
  std::vector<std::string> loaded;
  loader.Loaded += [&](Engine::Scene& scene) { loaded.push_back(scene.Name()); };
  loader.Load("Filled");
  world_.StepFrames(2, 0.02);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Filled"}));
  loader.Unload("Filled");
  world_.StepFrames(2, 0.02);
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("Filled"), nullptr);
}

}  // namespace
}  // namespace GameTesting
