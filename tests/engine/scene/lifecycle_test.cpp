/*
 * Checks when components are created, enabled, started, updated and destroyed, and how objects are
 * found. Recorders write their callbacks to the fixture's journal, tests clear it after setup they
 * don't want to compare, and the frame steps supply Start, the updates and the end-of-frame
 * destruction. Awake and OnEnable come inside the call that first makes an enabled component
 * active, Start waits for a frame, and Destroy only queues its target. A Ref turns false once its
 * target is gone, which lets tests observe a destruction without using the dead pointer.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using Journal = std::vector<std::string>;
using LifecycleTest = WorldTest;

// The first activation gives Awake and OnEnable; the later switches of the object and of the
// component give OnDisable and OnEnable pairs, with no second Awake.
TEST_F(LifecycleTest, CreationRunsOnceOnFirstActivationAndEnableFollowsEveryChange) {
  auto& object = SceneObject::Create("a");
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>(&journal, "a");
  EXPECT_TRUE(journal.empty()) << "an inactive object is not created";
  EXPECT_FALSE(recorder.WasCreated());

  object.SetActive(true);
  object.SetActive(false);
  object.SetActive(true);
  recorder.SetEnabled(false);
  recorder.SetEnabled(true);
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
}

TEST_F(LifecycleTest, AddingToAnActiveObjectCreatesAndEnablesInsideTheCall) {
  auto& object = SceneObject::Create("a");
  object.AddComponent<Recorder>(&journal, "a");
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
  auto& object = SceneObject::Create("a");
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>(&journal, "a");
  recorder.SetEnabled(false);
  object.SetActive(true);
  // Two frames pass without a Start, since the disabled component is created but gets none of the
  // frame's callbacks.
  world_.StepFrames(2, 0.1);
  EXPECT_EQ(journal, (Journal{"a:Awake"}));

  recorder.SetEnabled(true);
  world_.StepFrame(0.01);  // shorter than a fixed step
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFixedStepAndUpdate) {
  SceneObject::Create("a").AddComponent<Recorder>(&journal, "a");
  journal.clear();
  // Each frame of 0.02 s holds one fixed step; Start comes ahead of FixedUpdate, not just of
  // Update, and is absent from the second frame.
  world_.StepFrame(0.02);
  world_.StepFrame(0.02);
  EXPECT_EQ(journal, (Journal{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate", "a:FixedUpdate", "a:Update",
                              "a:LateUpdate"}));
}

TEST_F(LifecycleTest, CallbacksRunOnlyWhileActiveInHierarchyAndEnabled) {
  struct Case {
    bool parentActive, selfActive, enabled;
    int expected;
  };
  // A single switch that is off is enough to silence the component, as rows two to four show one
  // at a time.
  const Case cases[] = {
      {true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}, {false, false, false, 0},
  };
  for (const auto& c : cases) {
    auto& parent = SceneObject::Create("parent");
    auto& child = SceneObject::Create("child");
    child.Transform().SetParent(&parent.Transform());
    auto& recorder = child.AddComponent<Recorder>(nullptr, "child");
    world_.StepFrame(0.02);  // started while everything was on
    parent.SetActive(c.parentActive);
    child.SetActive(c.selfActive);
    recorder.SetEnabled(c.enabled);
    // The frame above already ran the callbacks once, so only the difference over the next step
    // counts.
    const int before = recorder.updates;
    const int beforeLate = recorder.lateUpdates;
    const int beforeFixed = recorder.fixedUpdates;
    world_.StepFrame(0.02);
    SCOPED_TRACE(testing::Message() << c.parentActive << c.selfActive << c.enabled);
    EXPECT_EQ(child.ActiveInHierarchy(), c.parentActive && c.selfActive);
    EXPECT_EQ(recorder.updates - before, c.expected);
    EXPECT_EQ(recorder.lateUpdates - beforeLate, c.expected);
    EXPECT_EQ(recorder.fixedUpdates - beforeFixed, c.expected);
    EXPECT_EQ(recorder.IsActiveAndEnabled(), c.expected == 1);
    Destroy(parent);
    // A frame of zero length still carries out queued destruction, so the parent and its child are
    // gone before the next row.
    world_.StepFrame(0.0);
  }
}

TEST_F(LifecycleTest, ParentActivationCreatesChildrenThatWereNeverActive) {
  auto& parent = SceneObject::Create("parent");
  parent.SetActive(false);
  auto& child = SceneObject::Create("child");
  child.Transform().SetParent(&parent.Transform());
  child.AddComponent<Recorder>(&journal, "child");
  EXPECT_FALSE(child.ActiveInHierarchy());
  // ActiveSelf is the object's own switch and stays true; the inactive parent alone keeps the
  // child from being created.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_TRUE(journal.empty());
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"child:Awake", "child:OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(journal.back(), "child:OnDisable");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto& victim = SceneObject::Create("victim");
  auto& recorder = victim.AddComponent<Recorder>(&journal, "victim");
  Ref<Recorder> handle(&recorder);
  Ref<SceneObject> objectHandle(&victim);
  auto& killer = SceneObject::Create("killer").AddComponent<Recorder>(&journal, "killer");
  bool aliveAfterDestroyCall = false;
  killer.onUpdate = [&](Recorder&) {
    // The victim was added first, so it has had its Update by now; it still gets LateUpdate, since
    // the destruction waits for the end of the frame.
    Destroy(*objectHandle);
    aliveAfterDestroyCall = static_cast<bool>(handle);
  };
  journal.clear();
  world_.StepFrame(0.01);
  EXPECT_TRUE(aliveAfterDestroyCall);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(objectHandle);
  EXPECT_EQ(journal, (Journal{"victim:Start", "killer:Start", "victim:Update", "killer:Update", "victim:LateUpdate",
                              "killer:LateUpdate", "victim:OnDisable", "victim:OnDestroy"}));
}

TEST_F(LifecycleTest, OnDestroyRunsOnlyForCreatedComponents) {
  auto& never = SceneObject::Create("never");
  never.SetActive(false);
  never.AddComponent<Recorder>(&journal, "never");
  auto& created = SceneObject::Create("created");
  created.AddComponent<Recorder>(&journal, "created");
  // Deactivating after creation gives the OnDisable now, ahead of the clear, so the destruction
  // adds only OnDestroy.
  created.SetActive(false);
  journal.clear();
  Destroy(never);
  Destroy(created);
  world_.StepFrame(0.1);
  EXPECT_EQ(journal, (Journal{"created:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  auto& object = SceneObject::Create("a");
  auto& recorder = object.AddComponent<Recorder>(&journal, "a");
  Destroy(recorder);
  Destroy(object.Transform());  // refused: an object always has its transform
  world_.StepFrame(0.1);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(object.ComponentCount(), 1u);
  EXPECT_TRUE(Logged(LogKind::Error, "Transform"));
  EXPECT_EQ(journal.back(), "a:OnDestroy");
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
  auto& parent = SceneObject::Create("parent");
  auto& child = SceneObject::Create("child");
  child.Transform().SetParent(&parent.Transform());
  child.AddComponent<Recorder>(&journal, "child");
  Ref<SceneObject> childHandle(&child);
  Destroy(parent);
  // Destroying the parent marks the child as queued at once, though the child can still be used
  // until the frame ends.
  EXPECT_TRUE(child.IsDestroyQueued());
  world_.StepFrame(0.1);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(journal.back(), "child:OnDestroy");
}

TEST_F(LifecycleTest, WalksSurviveCallbacksThatAddDisableAndDestroy) {
  auto& first = SceneObject::Create("first").AddComponent<Recorder>(&journal, "first");
  auto& second = SceneObject::Create("second").AddComponent<Recorder>(&journal, "second");
  auto& third = SceneObject::Create("third").AddComponent<Recorder>(&journal, "third");
  Ref<Recorder> secondHandle(&second), thirdHandle(&third);
  // Runs while the walk over the components is under way: of the two that come later, one is
  // switched off and one is queued for destruction, and a new one is added, all without breaking
  // that walk.
  first.onUpdate = [&](Recorder&) {
    if (secondHandle) secondHandle->SetEnabled(false);
    if (thirdHandle) Destroy(thirdHandle->GameObject());
    SceneObject::Create("late").AddComponent<Recorder>(&journal, "late");
  };
  world_.StepFrame(0.1);
  first.onUpdate = nullptr;
  journal.clear();
  world_.StepFrame(0.1);
  // The late objects made in frame 1 start in frame 2; the disabled one stays silent.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "second:Update"), 0);
  // Frame 1 makes one late object; the callback is cleared before frame 2, so no second one
  // appears and the counts are 1.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:Start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late:Update"), 1);
  EXPECT_FALSE(thirdHandle);
}

// Neither exception may reach the caller of StepFrame, and a throwing Awake doesn't keep the
// component from being updated.
class Thrower : public Behaviour {
 protected:
  void Awake() override { throw std::runtime_error("awake failed"); }
  void Update() override { throw std::runtime_error("update failed"); }
};

TEST_F(LifecycleTest, ExceptionsFromCallbacksAreLoggedAndTheFrameGoesOn) {
  SceneObject::Create("bad").AddComponent<Thrower>();
  auto& good = SceneObject::Create("good").AddComponent<Recorder>(nullptr, "good");
  world_.StepFrames(2, 0.1);
  EXPECT_EQ(good.updates, 2);
  EXPECT_TRUE(Logged(LogKind::Exception, "awake failed"));
  // One from Awake and one from Update in each of the two frames: 1 + 2 = 3.
  EXPECT_EQ(CountLogs(LogKind::Exception), 3);
}

// Has no link to Component, so lookups by this type have to cross from the component to another of
// its bases.
struct IDamageable {
  virtual ~IDamageable() = default;
  virtual int Health() const = 0;
};
class Crate : public Behaviour, public IDamageable {
 public:
  int Health() const override { return 7; }
};

TEST_F(LifecycleTest, FindByTypeSeesActiveObjectsUnlessAskedAndWorksByInterface) {
  auto& hidden = SceneObject::Create("hidden");
  hidden.AddComponent<Crate>();
  hidden.SetActive(false);
  EXPECT_EQ(FindObjectOfType<Crate>(), nullptr);
  EXPECT_NE(FindObjectOfType<Crate>(true), nullptr);

  auto& visible = SceneObject::Create("visible");
  auto& crate = visible.AddComponent<Crate>();
  crate.SetEnabled(false);  // a disabled component on an active object is still found
  EXPECT_EQ(FindObjectOfType<Crate>(), &crate);
  ASSERT_NE(FindObjectOfType<IDamageable>(), nullptr);
  EXPECT_EQ(FindObjectOfType<IDamageable>()->Health(), 7);
  // Only the crate on the active object counts here; passing true adds the hidden one, which makes
  // 2.
  EXPECT_EQ(FindObjectsOfType<IDamageable>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<IDamageable>(true).size(), 2u);
  EXPECT_EQ(visible.GetComponent<IDamageable>(), static_cast<IDamageable*>(&crate));
  // A Ref can be taken through the interface and still turns false when the component behind it is
  // destroyed.
  Ref<IDamageable> byInterface(visible.GetComponent<IDamageable>());
  Destroy(visible);
  world_.StepFrame(0.0);
  EXPECT_FALSE(byInterface);
}

TEST_F(LifecycleTest, ComponentQueriesWalkChildrenAndParents) {
  auto& root = SceneObject::Create("root");
  auto& middle = SceneObject::Create("middle");
  auto& leaf = SceneObject::Create("leaf");
  middle.Transform().SetParent(&root.Transform());
  leaf.Transform().SetParent(&middle.Transform());
  auto& rootCrate = root.AddComponent<Crate>();
  auto& leafCrate = leaf.AddComponent<Crate>();
  // The search upwards begins with the object itself: leaf finds its own crate, while middle has
  // none and gets the root's.
  EXPECT_EQ(middle.GetComponentInParent<Crate>(), &rootCrate);
  EXPECT_EQ(leaf.GetComponentInParent<Crate>(), &leafCrate);
  EXPECT_EQ(middle.GetComponentInChildren<Crate>(), &leafCrate);
  leaf.SetActive(false);
  EXPECT_EQ(middle.GetComponentInChildren<Crate>(), nullptr);
  EXPECT_EQ(middle.GetComponentInChildren<Crate>(true), &leafCrate);
  // The downward search includes the root's own crate, and passing true adds the one on the
  // inactive leaf: 1 + 1 = 2.
  EXPECT_EQ(root.GetComponentsInChildren<Crate>(true).size(), 2u);
}

TEST_F(LifecycleTest, TagsLayersAndFindByName) {
  auto& finish = SceneObject::Create("Finish line");
  finish.SetTag("Finish");
  finish.SetLayer(8);
  auto& trap = SceneObject::Create("Trap volume");
  trap.SetTag("Trap");
  EXPECT_EQ(SceneObject::FindWithTag("Finish"), &finish);
  EXPECT_TRUE(trap.CompareTag("Trap"));
  EXPECT_EQ(finish.Layer(), 8);
  EXPECT_EQ(SceneObject::Find("Trap volume"), &trap);
  // Lookups by name and by tag both skip inactive objects, so the trap that was found by name
  // above is no longer returned.
  trap.SetActive(false);
  EXPECT_EQ(SceneObject::Find("Trap volume"), nullptr);
  EXPECT_EQ(SceneObject::FindWithTag("Trap"), nullptr);
  EXPECT_EQ(SceneObject::Create("x").Tag(), "Untagged");
}

TEST_F(LifecycleTest, ApplicationNotificationsReachEnabledComponentsAndShutdownDestroysEverything) {
  auto& kept = SceneObject::Create("kept");
  // Kept across scene loads, but a shutdown destroys it all the same.
  SceneManager::DontDestroyOnLoad(kept);
  kept.AddComponent<Recorder>(&journal, "kept");
  SceneObject::Create("plain").AddComponent<Recorder>(&journal, "plain");
  journal.clear();
  Application::SetPaused(true);
  Application::SetPaused(true);  // no change, no call
  Application::SetFocused(false);
  world_.Shutdown();
  // Sorted because the test fixes which calls come, not their order. Each label has one
  // Pause:true, so a call for the repeated SetPaused would show up as an extra entry.
  std::sort(journal.begin(), journal.end());
  EXPECT_EQ(journal, (Journal{"kept:Focus:false", "kept:OnDestroy", "kept:OnDisable", "kept:Pause:true", "kept:Quit",
                              "plain:Focus:false", "plain:OnDestroy", "plain:OnDisable", "plain:Pause:true",
                              "plain:Quit"}));
  EXPECT_EQ(SceneManager::SceneCount(), 0);
}

TEST_F(LifecycleTest, DeviceFactsAreInjectable) {
  EXPECT_FALSE(Application::DeviceName().empty());
  EXPECT_GT(Application::SystemMemorySize(), 0);
  // The three values are the device name, the memory size and the development flag, in the order
  // they are read back.
  Application::SetDeviceFacts({"Test Phone", 2048, true});
  EXPECT_EQ(Application::DeviceName(), "Test Phone");
  EXPECT_EQ(Application::SystemMemorySize(), 2048);
  EXPECT_TRUE(Application::IsDevelopmentBuild());
}

}  // namespace
}  // namespace Engine::Testing
