/*
 * Exercises the helpers and small components that work on scene objects: walks that set layers and
 * flags, saved poses, sorting and packing of children, following, and lookup by scene and type.
 * The tests build little hierarchies with Child() and check the objects afterwards. Helpers called
 * directly take effect at once, while the followers, the interval and the generated id are given
 * frames of kFrame seconds, so their expected values depend on that step. Several checks separate
 * local from world space, which is where a change to these helpers most easily goes wrong.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/particles/particle_system.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "game/foundation/utils/color_component.h"
#include "game/foundation/utils/interval_component.h"
#include "game/foundation/utils/node_extensions.h"
#include "game/foundation/utils/node_id.h"
#include "game/foundation/utils/node_layer_utils.h"
#include "game/foundation/utils/node_utils.h"
#include "game/foundation/utils/object_packer.h"
#include "game/foundation/utils/parent_changer.h"
#include "game/foundation/utils/smart_transform.h"
#include "game/foundation/utils/target_follower.h"
#include "game/foundation/utils/transform_extensions.h"
#include "game/foundation/utils/transform_utils.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Utils {
namespace {

using Engine::SceneObject;

constexpr double kFrame = 0.02;

class SceneHelpersTest : public Engine::Testing::WorldTest {
 protected:
  static SceneObject& Child(SceneObject& parent, const std::string& name) {
    auto& child = SceneObject::Create(name);
    // Passing false keeps the local pose, so positions set on the child later are relative to the
    // parent.
    child.Transform().SetParent(&parent.Transform(), false);
    return child;
  }
};

// An empty component that gives the typed walks and searches something to find.
class Marker : public Engine::Behaviour {};

// root > a (tagged) > a1, root > b > b1
TEST_F(SceneHelpersTest, LayerWalksSkipWhatTheyAreToldToKeep) {
  auto& root = SceneObject::Create("root");
  auto& a = Child(root, "a");
  auto& a1 = Child(a, "a1");
  auto& b = Child(root, "b");
  auto& b1 = Child(b, "b1");
  a.SetTag(NodeUtils::kIgnoreDeepLayerChangeTag);
  a.SetLayer(3);
  a1.SetLayer(3);

  // The walk stops at the tagged a, so a1 is never reached although it has no tag itself; b and b1
  // go to 7.
  NodeUtils::SetLayerRecursively(root, 7);
  EXPECT_EQ(root.Layer(), 7);
  EXPECT_EQ(a.Layer(), 3) << "the tagged node keeps its layer";
  EXPECT_EQ(a1.Layer(), 3) << "and so does its subtree";
  EXPECT_EQ(b1.Layer(), 7);

  b.AddComponent<Marker>();
  // Here a node with Marker is passed over but its children are not, unlike the tagged walk, which
  // gives up the whole subtree.
  NodeExtensions::SetLayerRecursively<Marker>(root, 9);
  EXPECT_EQ(b.Layer(), 7) << "a node with the component keeps its own layer";
  EXPECT_EQ(b1.Layer(), 9) << "its children are still visited";
  EXPECT_EQ(a1.Layer(), 9) << "the typed walk ignores the tag";

  NodeExtensions::SetStaticRecursively(root, true);
  EXPECT_TRUE(a1.IsStatic() && b1.IsStatic() && root.IsStatic()) << "the static walk keeps no node out";
  EXPECT_TRUE(Engine::Instantiate(b).IsStatic()) << "a copy keeps the flag";

  NodeLayerUtils::EnableObjectByLayer(root, false, true);
  EXPECT_EQ(b1.Layer(), NodeLayerUtils::kHiddenLayer);
  // Showing again puts b1 on the interface layer and not back on layer 9, so the layer it had
  // before hiding is not restored.
  NodeLayerUtils::EnableObjectByLayer(root, true, true);
  EXPECT_EQ(b1.Layer(), NodeLayerUtils::kInterfaceLayer);
}

TEST_F(SceneHelpersTest, CopiesRestoreParentAndPose) {
  auto& first = SceneObject::Create("first");
  first.Transform().SetPosition({10, 0, 0});
  auto& second = SceneObject::Create("second");
  second.Transform().SetPosition({0, 0, 50});
  auto& item = Child(first, "item");
  item.Transform().SetLocalPosition({1, 2, 3});
  item.Transform().SetLocalScale({2, 2, 2});

  // Both copies are taken while item sits under first: the local one holds (1, 2, 3), the world
  // one (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
  const auto local = TransformUtils::Copy(item.Transform());
  const auto world = TransformUtils::WorldCopy(item.Transform());
  // Moves item to another parent and clears its position, so that the copy has both to bring back.
  item.Transform().SetParent(&second.Transform(), false);
  item.Transform().SetLocalPosition({0, 0, 0});

  TransformUtils::CopyTo(local, item.Transform());
  EXPECT_EQ(item.Transform().Parent(), &first.Transform());
  EXPECT_EQ(item.Transform().LocalPosition(), glm::vec3(1, 2, 3));

  // The parent has moved on to x = 100, which carries item to x = 101. Restoring the world copy
  // must put it back at 11, so its local position has to change.
  world.parent->SetPosition({100, 0, 0});
  TransformUtils::CopyTo(world, item.Transform());
  EXPECT_EQ(item.Transform().Position(), glm::vec3(11, 2, 3)) << "a world copy keeps the world position";

  auto& smart = item.AddComponent<SmartTransform>();
  smart.SaveTransform();
  // The two setters change a single axis each; the scale becomes (7, 2, 2), with y and z
  // untouched.
  TransformExtensions::SetLocalPosY(item.Transform(), 40);
  TransformExtensions::SetLocalScaleX(item.Transform(), 7);
  EXPECT_EQ(item.Transform().LocalScale(), glm::vec3(7, 2, 2));
  smart.Revert();
  EXPECT_EQ(item.Transform().Position(), glm::vec3(11, 2, 3));
  EXPECT_EQ(item.Transform().LocalScale(), glm::vec3(2, 2, 2));
}

TEST_F(SceneHelpersTest, SortingAndPackingKeepWorldPlacement) {
  auto& root = SceneObject::Create("root");
  // The children are added as far, near, middle, so the order checked after sorting cannot come
  // from creation. Sorted by z they are -1, 4 and 9.
  auto& far = Child(root, "far");
  far.Transform().SetLocalPosition({0, 0, 9});
  auto& near = Child(root, "near");
  near.Transform().SetLocalPosition({0, 0, -1});
  near.Transform().SetLocalScale({3, 3, 3});
  auto& middle = Child(root, "middle");
  middle.Transform().SetLocalPosition({5, 0, 4});
  middle.Transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));

  NodeUtils::SortByZPosition(root.Transform());
  ASSERT_EQ(root.Transform().ChildCount(), 3u);
  EXPECT_EQ(root.Transform().GetChild(0).GameObject().Name(), "near");
  EXPECT_EQ(root.Transform().GetChild(1).GameObject().Name(), "middle");
  EXPECT_EQ(root.Transform().GetChild(2).GameObject().Name(), "far");

  // Taken before packing, to show that the extra level in the hierarchy does not move the object
  // in the world.
  const glm::vec3 before = middle.Transform().Position();
  root.AddComponent<ObjectPacker>().Pack();
  ASSERT_EQ(root.Transform().ChildCount(), 3u);
  // The pack takes the child's place among its siblings and its position, which leaves the child
  // at local zero.
  auto& pack = root.Transform().GetChild(1);
  EXPECT_EQ(pack.GameObject().Name(), "Packed_middle");
  EXPECT_EQ(middle.Transform().Parent(), &pack);
  EXPECT_EQ(middle.Transform().LocalPosition(), glm::vec3(0));
  EXPECT_NEAR(glm::distance(middle.Transform().Position(), before), 0.0f, 1e-5f);
  EXPECT_EQ(near.Transform().LocalScale(), glm::vec3(3)) << "the child keeps its own scale";
  EXPECT_EQ(root.Transform().GetChild(0).LocalScale(), glm::vec3(3)) << "and its pack takes it as well";
}

TEST_F(SceneHelpersTest, FollowersMoveWithTheFrames) {
  auto& target = SceneObject::Create("target");
  target.Transform().SetPosition({10, 0, 0});
  auto& follower = SceneObject::Create("follower").AddComponent<TargetFollower>();
  follower.target = &target.Transform();
  follower.speed = 25.0f;  // half the gap each 0.02 s frame
  world_.StepFrame(kFrame);
  EXPECT_NEAR(follower.Transform().Position().x, 5.0f, 1e-4f);
  // The remaining gap is 5, and half of it is covered again: 5 + 2.5 = 7.5. The follower closes in
  // by shares of the gap, not at a constant pace.
  world_.StepFrame(kFrame);
  EXPECT_NEAR(follower.Transform().Position().x, 7.5f, 1e-4f);

  auto& anchor = SceneObject::Create("anchor");
  anchor.Transform().SetPosition({100, 0, 0});
  auto& rider = SceneObject::Create("rider");
  rider.Transform().SetPosition({101, 0, 0});
  auto& changer = rider.AddComponent<ParentChanger>();
  changer.OnStartTransformParent = &anchor.Transform();
  changer.TrackParentPosition = true;
  // This frame must run before the anchor moves, so that the rider's offset of (1, 0, 0) is taken
  // from the starting positions. Afterwards (200, 5, 0) plus the offset gives (201, 5, 0).
  world_.StepFrame(kFrame);
  anchor.Transform().SetPosition({200, 5, 0});
  world_.StepFrame(kFrame);
  EXPECT_EQ(rider.Transform().Parent(), nullptr) << "tracking does not reparent";
  EXPECT_NEAR(glm::distance(rider.Transform().Position(), glm::vec3(201, 5, 0)), 0.0f, 1e-4f);

  auto& lonely = SceneObject::Create("lonely").AddComponent<ParentChanger>();
  world_.StepFrame(kFrame);
  EXPECT_FALSE(lonely.Enabled()) << "without a parent to go to it switches itself off";
}

// Counts how often the interval hook is called, which the base class offers only as a virtual
// method.
class CountingInterval : public IntervalComponent {
 public:
  int calls = 0;

 protected:
  void EverySecoundUpdate() override { ++calls; }
};

TEST_F(SceneHelpersTest, SmallComponentsDoTheirOneThing) {
  auto& interval = SceneObject::Create("interval").AddComponent<CountingInterval>();
  // 49 frames reach 0.98 s, just short of the first call; two more reach 1.02 s. Stopping on
  // either side of the second keeps rounding of the summed time from deciding the result.
  world_.StepFrames(49, kFrame);
  EXPECT_EQ(interval.calls, 0);
  world_.StepFrames(2, kFrame);
  EXPECT_EQ(interval.calls, 1);

  auto& named = SceneObject::Create("named").AddComponent<NodeId>();
  world_.StepFrame(kFrame);
  // The id has the usual UUID text form of 36 characters, where index 14 holds the version digit,
  // here 4 for a random one.
  EXPECT_EQ(named.Id.size(), 36u);
  EXPECT_EQ(named.Id[14], '4');
  auto& kept = SceneObject::Create("kept");
  // Inactive while the id is assigned, so the component finds it already filled when it awakes and
  // does not generate another.
  kept.SetActive(false);
  kept.AddComponent<NodeId>().Id = "given";
  kept.SetActive(true);
  EXPECT_EQ(kept.GetComponent<NodeId>()->Id, "given");

  auto& particles = SceneObject::Create("particles").AddComponent<Engine::ParticleSystem>();
  auto& colour = SceneObject::Create("colour").AddComponent<ColorComponent>();
  colour.particles.emplace_back(&particles);
  colour.SetColor(Engine::Color(1, 0, 0, 1));
  EXPECT_EQ(particles.main.startColor.colorMax, Engine::Color(1, 0, 0, 1));
  // Changes the particles behind the component's back. Setting the same red again must leave them
  // white, which shows that the component compares with its own last colour and not with the
  // particle system's.
  particles.main.startColor = Engine::Color::White();
  colour.SetColor(Engine::Color(1, 0, 0, 1));
  EXPECT_EQ(particles.main.startColor.colorMax, Engine::Color::White()) << "an unchanged colour touches nothing";
}

TEST_F(SceneHelpersTest, MainSceneIsFoundByNameOnceAndObjectsByTypeUnderItsRoots) {
  using Engine::SceneManager;
  SceneManager::Register("Loading", [](Engine::Scene&) {
    SceneObject::Create("loader").AddComponent<Marker>();
  });
  SceneManager::Register("TheMainMenu", [](Engine::Scene&) {
    auto& root = SceneObject::Create("menu");
    root.AddComponent<Marker>();
    auto& hidden = SceneObject::Create("hidden");
    hidden.Transform().SetParent(&root.Transform(), false);
    hidden.AddComponent<Marker>();
    // The inactive child separates the searches: without inactive objects the menu yields 1
    // marker, with them 2.
    hidden.SetActive(false);
  });
  SceneManager::LoadScene("Loading");
  // Additive loading keeps the first scene, so two scenes are loaded and the main one has to be
  // picked out by name.
  SceneManager::LoadScene("TheMainMenu", Engine::LoadSceneMode::Additive);
  ASSERT_NE(NodeUtils::MainScene(), nullptr);
  EXPECT_EQ(NodeUtils::MainScene()->Name(), "TheMainMenu");
  EXPECT_EQ(NodeUtils::FindAllObjectsOfTypeOnScene<Marker>(false).size(), 1u);
  EXPECT_EQ(NodeUtils::FindAllObjectsOfTypeOnScene<Marker>(true).size(), 2u);
  // The search over all scenes also finds the loader's marker: 2 in the menu plus 1 makes 3.
  EXPECT_EQ(NodeUtils::FindAllObjectsOfTypeOnAllScenes<Marker>(true).size(), 3u);
  EXPECT_EQ(NodeUtils::LoadedScenes().size(), 2u);
}

}  // namespace
}  // namespace Utils
