/*
 * Checks how a tree of objects is cloned and how prefabs are built by path. Instantiate copies the
 * objects and their components, points references into the source tree at the matching copies, and
 * only then creates the active ones, so Awake already sees the copies. Wheel records what its
 * Awake saw to make that order visible. Prefabs instead run a registered callback that fills a new
 * root object.
 */
#include <gtest/gtest.h>

#include "engine/scene/prefabs.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using InstantiateTest = WorldTest;

// Holds references into its own tree and one outside it.
class Wheel : public Behaviour {
 public:
  int size = 0;
  Ref<SceneObject> axle;
  Ref<Wheel> partner;
  Ref<SceneObject> road;
  Wheel* partnerAtAwake = nullptr;

 protected:
  // In the cloning test the original wheel's Awake runs before its partner is assigned, so a
  // copied value can't account for the partner found in the copy.
  void Awake() override { partnerAtAwake = partner.Get(); }
  // References have to be passed to remap here to be redirected; one to an object outside the
  // cloned tree, such as road, stays as it was.
  void RemapReferences(const RefRemap& remap) override {
    remap(axle);
    remap(partner);
    remap(road);
  }
};

TEST_F(InstantiateTest, CopiesTheTreeWithDataAndRemapsReferencesIntoIt) {
  auto& road = SceneObject::Create("road");
  auto& car = SceneObject::Create("car");
  car.SetTag("Player");
  car.Transform().SetPosition({1, 2, 3});
  auto& front = SceneObject::Create("front");
  auto& back = SceneObject::Create("back");
  front.Transform().SetParent(&car.Transform());
  back.Transform().SetParent(&car.Transform());
  // Made inactive before its wheel is added, so neither this wheel nor its copy gets an Awake.
  back.SetActive(false);
  auto& frontWheel = front.AddComponent<Wheel>();
  auto& backWheel = back.AddComponent<Wheel>();
  frontWheel.size = 17;
  frontWheel.axle = &car;
  frontWheel.partner = &backWheel;
  frontWheel.road = &road;

  auto& copy = Instantiate(car);
  EXPECT_EQ(copy.Name(), "car(Clone)");
  EXPECT_EQ(copy.Tag(), "Player");
  EXPECT_EQ(copy.Transform().Position(), glm::vec3(1, 2, 3));
  ASSERT_EQ(copy.Transform().ChildCount(), 2u);
  auto& copyFront = copy.Transform().GetChild(0).GameObject();
  auto& copyBack = copy.Transform().GetChild(1).GameObject();
  EXPECT_EQ(copyFront.Name(), "front");
  EXPECT_FALSE(copyBack.ActiveSelf());

  auto* copyWheel = copyFront.GetComponent<Wheel>();
  ASSERT_NE(copyWheel, nullptr);
  EXPECT_NE(copyWheel, &frontWheel);
  EXPECT_EQ(copyWheel->size, 17);
  EXPECT_EQ(copyWheel->axle.Get(), &copy);
  EXPECT_EQ(copyWheel->partner.Get(), copyBack.GetComponent<Wheel>());
  EXPECT_EQ(copyWheel->road.Get(), &road) << "references outside the tree are kept";
  EXPECT_TRUE(copyWheel->WasCreated()) << "creation runs inside Instantiate";
  EXPECT_EQ(copyWheel->partnerAtAwake, copyBack.GetComponent<Wheel>()) << "references are remapped before creation";
  EXPECT_FALSE(copyBack.GetComponent<Wheel>()->WasCreated()) << "an inactive copy is not created";
}

TEST_F(InstantiateTest, InstantiatingAComponentReturnsItsCopyUnderTheParent) {
  auto& holder = SceneObject::Create("holder");
  auto& original = SceneObject::Create("item");
  original.Transform().SetLocalPosition({5, 0, 0});
  auto& wheel = original.AddComponent<Wheel>();
  wheel.size = 3;
  // The whole object is cloned although a component is passed, and the copy keeps its local
  // position of (5, 0, 0) under the new parent.
  auto& copy = Instantiate(wheel, &holder.Transform());
  EXPECT_EQ(copy.size, 3);
  EXPECT_EQ(copy.Transform().Parent(), &holder.Transform());
  EXPECT_EQ(copy.Transform().LocalPosition(), glm::vec3(5, 0, 0));
}

class Uncopyable : public Behaviour {
 public:
  Uncopyable() = default;
  // The deleted copy constructor leaves Instantiate no way to clone this component; the object is
  // still copied without it and an error is logged.
  Uncopyable(const Uncopyable&) = delete;
};

TEST_F(InstantiateTest, AComponentWithoutACloneIsLeftOutWithAnError) {
  auto& original = SceneObject::Create("x");
  original.AddComponent<Uncopyable>();
  auto& copy = Instantiate(original);
  EXPECT_EQ(copy.GetComponent<Uncopyable>(), nullptr);
  EXPECT_TRUE(Logged(LogKind::Error, "cannot be cloned"));
}

TEST_F(InstantiateTest, PrefabsBuildByPathAndUnknownPathsLogAnError) {
  Prefabs::Register("Controllers/GameController", [&](SceneObject& root) {
    root.AddComponent<Recorder>(&journal, "root");
    auto& child = SceneObject::Create("child");
    child.Transform().SetParent(&root.Transform());
    child.AddComponent<Recorder>(&journal, "child");
    journal.push_back("built");
  });
  auto* made = Prefabs::Instantiate("Controllers/GameController");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "GameController");
  // Components added in the callback are created after it returns, so "built" comes before the
  // Awake entries, and the root goes before its child.
  EXPECT_EQ(journal, (std::vector<std::string>{"built", "root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
  EXPECT_TRUE(Prefabs::Contains("Controllers/GameController"));

  EXPECT_EQ(Prefabs::Instantiate("Nope"), nullptr);
  EXPECT_TRUE(Logged(LogKind::Error, "Nope"));
}

}  // namespace
}  // namespace Engine::Testing
