// Children and scene roots keep their sibling order while many of them come and go, including
// after the lists close up the places destroyed objects left.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/checks.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

class SiblingOrderTest : public WorldTest {
 protected:
  static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (auto* object : objects) names.push_back(object->Name());
    return names;
  }
  static std::vector<SceneObject*> Children(const Transform& parent) {
    std::vector<SceneObject*> children;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) children.push_back(&parent.GetChild(i).GameObject());
    return children;
  }
  // Every way of reading the order agrees with the expected list.
  static void ExpectOrder(const std::vector<SceneObject*>& actual, const std::vector<SceneObject*>& expected) {
    ASSERT_EQ(Names(actual), Names(expected));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(expected[i]->Transform().GetSiblingIndex(), static_cast<int>(i)) << expected[i]->Name();
    }
  }
};

// Destroys random objects, in batches per frame and one at a time, and moves and adds others in
// between, on one parent's children and on a scene's roots.
TEST_F(SiblingOrderTest, OrderSurvivesManyDestructionsMovesAndAdditions) {
  for (bool underParent : {true, false}) {
    SCOPED_TRACE(underParent ? "children" : "roots");
    std::mt19937 random(underParent ? 7 : 11);
    auto& scene = *SceneManager::CreateScene(underParent ? "children" : "roots");
    SceneManager::SetActiveScene(scene);
    Transform* parent = underParent ? &SceneObject::Create("parent").Transform() : nullptr;
    std::vector<SceneObject*> expected;
    int made = 0;
    auto add = [&] {
      auto& object = SceneObject::Create("n" + std::to_string(made++));
      if (parent != nullptr) object.Transform().SetParent(parent);
      expected.push_back(&object);
    };
    auto actual = [&] { return parent != nullptr ? Children(*parent) : scene.RootObjects(); };
    for (int i = 0; i < 300; ++i) add();

    for (int round = 0; round < 12; ++round) {
      // A batch of destructions at the end of a frame.
      const std::size_t batch = expected.size() / 3;
      for (std::size_t i = 0; i < batch; ++i) {
        const std::size_t at = random() % expected.size();
        Destroy(*expected[at]);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
      }
      world_.StepFrame(0.01);
      ExpectOrder(actual(), expected);

      // Moves while the list has gaps, then additions.
      for (int i = 0; i < 5 && !expected.empty(); ++i) {
        const std::size_t from = random() % expected.size();
        const std::size_t to = random() % expected.size();
        SceneObject* moved = expected[from];
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(to), moved);
        moved->Transform().SetSiblingIndex(static_cast<int>(to));
      }
      if (!expected.empty()) {
        expected.back()->Transform().SetAsFirstSibling();
        std::rotate(expected.rbegin(), expected.rbegin() + 1, expected.rend());
      }
      for (int i = 0; i < 40; ++i) add();
      ExpectOrder(actual(), expected);
    }
    EXPECT_EQ(scene.ObjectCount(), expected.size() + (underParent ? 1u : 0u));
  }
}

TEST_F(SiblingOrderTest, ObjectsMovedBetweenScenesLeaveTheirOldListsAndJoinTheNew) {
  auto& first = *SceneManager::CreateScene("first");
  auto& second = *SceneManager::CreateScene("second");
  SceneManager::SetActiveScene(first);
  std::vector<SceneObject*> roots;
  for (int i = 0; i < 50; ++i) roots.push_back(&SceneObject::Create("r" + std::to_string(i)));
  SceneManager::SetActiveScene(second);
  auto& holder = SceneObject::Create("holder");

  // Every other root moves under an object of the second scene, children and all.
  std::vector<SceneObject*> stay, moved;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (i % 2 == 0) {
      SceneObject::Create("child of " + roots[i]->Name()).Transform().SetParent(&roots[i]->Transform());
      roots[i]->Transform().SetParent(&holder.Transform());
      moved.push_back(roots[i]);
    } else {
      stay.push_back(roots[i]);
    }
  }
  ExpectOrder(first.RootObjects(), stay);
  ExpectOrder(Children(holder.Transform()), moved);
  EXPECT_EQ(first.ObjectCount(), stay.size());
  EXPECT_EQ(second.ObjectCount(), 1 + 2 * moved.size());

  // One kept across loads goes to that scene's roots, out of the first scene's.
  SceneManager::DontDestroyOnLoad(*stay.front());
  stay.erase(stay.begin());
  ExpectOrder(first.RootObjects(), stay);
  EXPECT_EQ(first.ObjectCount(), stay.size());

  for (auto* object : stay) Destroy(*object);
  world_.StepFrame(0.01);
  EXPECT_EQ(first.RootCount(), 0u);
  EXPECT_EQ(first.ObjectCount(), 0u);
  EXPECT_EQ(second.ObjectCount(), 1 + 2 * moved.size());
}

TEST_F(SiblingOrderTest, AChildIndexPastTheEndStopsCheckedBuilds) {
#if !ENGINE_CHECKS
  GTEST_SKIP() << "checks are compiled out of release builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto& parent = SceneObject::Create("parent").Transform();
  std::vector<SceneObject*> children;
  for (int i = 0; i < 40; ++i) {
    children.push_back(&SceneObject::Create("c"));
    children.back()->Transform().SetParent(&parent);
  }
  for (int i = 0; i < 10; ++i) Destroy(*children[i * 3]);
  world_.StepFrame(0.01);  // the list now has gaps
  ASSERT_EQ(parent.ChildCount(), 30u);
  EXPECT_EQ(&parent.GetChild(29).GameObject(), children.back());
  EXPECT_DEATH(parent.GetChild(30), "index past the end of its list");
#endif
}

}  // namespace
}  // namespace Engine::Testing
