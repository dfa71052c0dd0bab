/*
 * Drives the scene manager through loading, unloading, activation, start-up and message delivery,
 * and compares the results with one journal of strings. The fixture registers two scenes whose
 * builders create an object with a Recorder, and subscribes a handler that notes announced loads,
 * so build steps, lifecycle calls and announcements land in a single ordered list. Asynchronous
 * loads and unloads, like messages, take effect inside StepFrame, so those tests look at the state
 * both before and after a frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

class SceneManagerTest : public WorldTest {
 protected:
  SceneManagerTest() {
    // The order of the two registrations matters: Gameplay comes second and is later looked up at
    // build index 1, while start-up is expected to load Loading.
    SceneManager::Register("Loading", [this](Scene&) {
      SceneObject::Create("Loader").AddComponent<Recorder>(&journal, "loader");
    });
    SceneManager::Register("Gameplay", [this](Scene&) {
      journal.push_back("building Gameplay");
      SceneObject::Create("Level").AddComponent<Recorder>(&journal, "level");
    });
    SceneManager::SceneLoaded() += loaded_;
  }
  Event<Scene&, LoadSceneMode>::Handler loaded_{
      [this](Scene& scene, LoadSceneMode) { journal.push_back("loaded " + scene.Name()); }};
};

TEST_F(SceneManagerTest, AdditiveAsyncLoadBuildsOnALaterFrameThenAnnounces) {
  ASSERT_NE(SceneManager::LoadScene("Loading"), nullptr);
  // Drops the entries of the first load. The loader has had Awake and OnEnable by now but no
  // frame, so its Start still appears in the list below.
  journal.clear();
  auto operation = SceneManager::LoadSceneAsync("Gameplay");
  ASSERT_NE(operation, nullptr);
  bool completed = false;
  // Subscribing after the request is early enough, because the load runs in the next StepFrame.
  operation->Completed += [&](AsyncOperation& op) { completed = op.IsDone(); };
  EXPECT_FALSE(operation->IsDone());
  EXPECT_TRUE(journal.empty()) << "nothing is built inside the request";

  world_.StepFrame(0.01);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
  EXPECT_TRUE(completed);
  // The load comes before the frame's own calls, so the new level still joins the same frame's
  // Start, Update and LateUpdate. Each of these reaches both objects before the next begins, the
  // earlier scene's first.
  EXPECT_EQ(journal, (std::vector<std::string>{"building Gameplay", "level:Awake", "level:OnEnable", "loaded Gameplay",
                                               "loader:Start", "level:Start", "loader:Update", "level:Update", "loader:LateUpdate",
                                               "level:LateUpdate"}));
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Loading") << "an additive load leaves the active scene";
  EXPECT_EQ(SceneObject::Find("Level")->GetScene().Name(), "Gameplay");
}

TEST_F(SceneManagerTest, ActiveSceneUnloadAndLookups) {
  SceneManager::LoadScene("Loading");
  SceneManager::LoadScene("Gameplay", LoadSceneMode::Additive);
  Scene* gameplay = SceneManager::GetSceneByName("Gameplay");
  ASSERT_NE(gameplay, nullptr);
  // Gameplay is number 1 both ways: by registration, and by position among the loaded scenes,
  // where Loading holds 0.
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), gameplay);
  EXPECT_EQ(SceneManager::GetSceneAt(1), gameplay);
  EXPECT_TRUE(SceneManager::SetActiveScene(*gameplay));
  EXPECT_EQ(SceneManager::GetActiveScene(), gameplay);

  // The reference does not keep the scene alive. It still holds after the request and turns false
  // after the frame, which shows that the unload is deferred.
  Ref<Scene> loadingRef(SceneManager::GetSceneByName("Loading"));
  journal.clear();
  auto unload = SceneManager::UnloadSceneAsync("Loading");
  ASSERT_NE(unload, nullptr);
  EXPECT_TRUE(loadingRef);
  world_.StepFrame(0.01);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(loadingRef);
  EXPECT_EQ(journal[0], "loader:OnDisable");
  EXPECT_EQ(journal[1], "loader:OnDestroy");
  EXPECT_EQ(SceneManager::SceneCount(), 1);

  // A scene that is no longer loaded and a name that was never registered both yield null instead
  // of an operation, with one error each, hence the two counted below.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Loading"), nullptr);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
  EXPECT_EQ(CountLogs(LogKind::Error), 2);
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossASingleLoad) {
  SceneManager::LoadScene("Loading");
  auto& host = SceneObject::Create("LoopHost");
  SceneManager::DontDestroyOnLoad(host);
  Ref<SceneObject> loader(SceneObject::Find("Loader"));
  // No frame is stepped after this: a single load destroys the old scene's objects before it
  // returns. The host's own scene is left out of SceneCount, so the count is 1 and not 2.
  SceneManager::LoadScene("Gameplay", LoadSceneMode::Single);
  EXPECT_FALSE(loader);
  EXPECT_EQ(SceneObject::Find("LoopHost"), &host);
  EXPECT_EQ(host.GetScene().Name(), SceneManager::kDontDestroyOnLoadName);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneManagerTest, RuntimeSceneStartsEmptyAndTakesNewObjectsWhenActive) {
  Scene* core = SceneManager::CreateScene("Core");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->ObjectCount(), 0u);
  EXPECT_EQ(core->BuildIndex(), -1);
  // Active without a call to SetActiveScene, so the object created next lands in it.
  EXPECT_EQ(SceneManager::GetActiveScene(), core);
  EXPECT_EQ(&SceneObject::Create("x").GetScene(), core);
  EXPECT_EQ(SceneManager::CreateScene("Core"), nullptr);
}

TEST_F(SceneManagerTest, StartupHooksRunInTheirFixedOrder) {
  World& world = world_;
  // The hooks are added last phase first, so the expected order can only come from the phases.
  world.AddStartupHook(StartupPhase::AfterFirstSceneLoaded, [this] { journal.push_back("after first scene"); });
  world.AddStartupHook(StartupPhase::BeforeFirstScene, [this] {
    journal.push_back("before first scene");
    SceneManager::DontDestroyOnLoad(SceneObject::Create("GameController"));
  });
  world.AddStartupHook(StartupPhase::AfterModulesRegistered, [this] { journal.push_back("modules"); });
  world.Start();
  // There is no "loader:Start" here, because starting the world does not step a frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"modules", "before first scene", "loader:Awake", "loader:OnEnable",
                                               "loaded Loading", "after first scene"}));
  EXPECT_NE(SceneObject::Find("GameController"), nullptr);
}

class Receiver : public Behaviour {
 public:
  std::vector<std::string> received;
  // Holds the id of no thread until the first message arrives, so it cannot match the main thread
  // by accident.
  std::thread::id thread;

 protected:
  void Awake() override {
    RegisterMessage("NativePopupClosed", [this](const std::string& argument) {
      received.push_back(argument);
      thread = std::this_thread::get_id();
    });
  }
};

TEST_F(SceneManagerTest, NamedMessagesFromAnyThreadArriveOnTheMainThread) {
  auto& receiver = SceneObject::Create("core_default_pp_tos_view").AddComponent<Receiver>();
  std::thread worker([] { SendMessage("core_default_pp_tos_view", "NativePopupClosed", "{\"ok\":true}"); });
  // After the join the message has surely been sent, so an empty list means it is waiting for a
  // frame and not merely late.
  worker.join();
  EXPECT_TRUE(receiver.received.empty());
  world_.StepFrame(0.01);
  EXPECT_EQ(receiver.received, (std::vector<std::string>{"{\"ok\":true}"}));
  EXPECT_EQ(receiver.thread, std::this_thread::get_id());

  // An unknown object and an unknown message name cost one warning each and nothing more.
  SendMessage("nobody", "NativePopupClosed", "");
  SendMessage("core_default_pp_tos_view", "Unknown", "");
  world_.StepFrame(0.01);
  EXPECT_EQ(CountLogs(LogKind::Warning), 2);
}

}  // namespace
}  // namespace Engine::Testing
