/*
 * Exercises the registry that hands out named native proxies, each a scene object carrying the
 * requested components. The tests create, look up, remove and recreate proxies, then inspect the
 * scene to see that objects and registry agree. GoogleTest builds a new fixture for each test, so
 * each one runs in its own World. Frames are stepped by hand before objects are counted after a
 * destroy.
 */
#include "framework/core/utility/native_proxy_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace Velmora::Native {
namespace {

// Receives a native callback; remembers whether it was created yet when the initializer saw it.
class Receiver : public Engine::Behaviour {
 public:
  bool awake = false;
  void Awake() override { awake = true; }
};
class Helper : public Engine::Behaviour {};

int CountNamed(std::string_view name) {
  int count = 0;
  // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
  Engine::ForEachLoadedObject(true, [&](Engine::SceneObject& object) { count += object.Name() == name; });
  return count;
}

class NativeProxyTest : public testing::Test {
 protected:
  Engine::World world_;
};

TEST_F(NativeProxyTest, AProxyIsMadeOnceUnderThePersistentParentAndInitialisedBeforeItIsCreated) {
  std::vector<std::string> seen;
  auto initializer = [&](Receiver& proxy, const std::vector<Engine::Component*>& components) {
    seen.push_back(proxy.awake ? "awake" : "not awake");
    // Components arrive in the order of the template arguments, after one that the object already
    // has: index 1 is the Receiver and index 2 the Helper.
    seen.push_back(components.size() >= 3 && components[1] == &proxy && dynamic_cast<Helper*>(components[2]) ? "all" : "some");
  };
  Receiver& proxy = NativeProxyUtility::GetOrAddNativeProxy<Receiver, Helper>("core_default_pp_tos_view", initializer);
  EXPECT_EQ(seen, (std::vector<std::string>{"not awake", "all"}));
  EXPECT_TRUE(proxy.awake);
  EXPECT_TRUE(proxy.GameObject().ActiveSelf());
  EXPECT_EQ(proxy.GameObject().Name(), "core_default_pp_tos_view");
  Engine::Transform* parent = proxy.GameObject().Transform().Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GameObject().Name(), "NativeProxyParent");
  EXPECT_EQ(proxy.GameObject().Transform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(&proxy.GameObject().GetScene(), &NativeProxyUtility::NativeProxyParent().GetScene());
  EXPECT_EQ(NativeProxyUtility::NativeProxyParent().GetScene().Name(), Engine::SceneManager::kDontDestroyOnLoadName);

  EXPECT_EQ(&NativeProxyUtility::GetOrAddNativeProxy<Receiver>("core_default_pp_tos_view", initializer), &proxy);
  // Still the two entries of the first call: finding an existing proxy must not run the
  // initializer again.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(NativeProxyUtility::GetNativeProxy<Receiver>("core_default_pp_tos_view"), &proxy);
  // The object does carry a Helper, but the proxy was registered as a Receiver, and a lookup has
  // to match that type as well as the name.
  EXPECT_EQ(NativeProxyUtility::GetNativeProxy<Helper>("core_default_pp_tos_view"), nullptr);
  EXPECT_EQ(CountNamed("NativeProxyParent"), 1);
}

TEST_F(NativeProxyTest, RemovingDestroysTheObjectAndASecondRemoveFindsNothing) {
  NativeProxyUtility::GetOrAddNativeProxy<Receiver>("listener");
  EXPECT_TRUE(NativeProxyUtility::RemoveNativeProxy<Receiver>("listener"));
  // The entry is gone at once, with no frame stepped in between.
  EXPECT_FALSE(NativeProxyUtility::RemoveNativeProxy<Receiver>("listener"));
  EXPECT_EQ(NativeProxyUtility::GetNativeProxy<Receiver>("listener"), nullptr);
  world_.StepFrame(0.02);
  EXPECT_EQ(CountNamed("listener"), 0);

  // A proxy destroyed by someone else is made again.
  Receiver& again = NativeProxyUtility::GetOrAddNativeProxy<Receiver>("listener");
  // Destroying the object directly bypasses the registry, so the next GetOrAddNativeProxy has to
  // notice that its entry is dead and not return it.
  Engine::Destroy(again.GameObject());
  world_.StepFrame(0.02);
  Receiver& third = NativeProxyUtility::GetOrAddNativeProxy<Receiver>("listener");
  EXPECT_TRUE(third.awake);
  EXPECT_EQ(CountNamed("listener"), 1);
}

}  // namespace
}  // namespace Velmora::Native
