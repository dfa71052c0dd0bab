/*
 * Checks what can stop or shape a start of Core: missing, redundant and cyclic requirements,
 * facade type names taken from the configuration, an awaitable remote configuration handler, the
 * load hook and the Core scene. The fixtures fill the type registry in their constructors, and a
 * test adds further types or writes a configuration before it calls Core::Initialize. The outcome
 * is then read from Core's state, the journal of the service doubles and the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/core/initialization/core_initializer.h"
#include "framework/core/initialization/framework_hooks.h"
#include "framework/core/input/i_input_service.h"
#include "framework/core/input/input_service.h"
#include "framework/core/services/service_declarations.h"
#include "framework/core/services/services_module.h"
#include "framework/privacy/i_consent_service.h"
#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "tests/framework/startup/startup_fixture.h"

namespace Velmora::Testing {
namespace {

using ConsentA = ConsentServiceDouble<struct ConsentATag>;
using ConsentB = ConsentServiceDouble<struct ConsentBTag>;
using Needy = SyncDouble<struct NeedyTag>;
using Left = SyncDouble<struct LeftTag>;
using Right = SyncDouble<struct RightTag>;

// Closing text of both requirement errors. The line break at its start is part of the expected
// message.
constexpr const char* kAdvice =
    "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of services.";

class DependencyRulesTest : public StartupTest {
 protected:
  // With just the services module registered, IConsentService has no implementation until a test
  // adds one.
  DependencyRulesTest() { registry_.RegisterModules(std::vector<ModuleRegistration>{{kServicesModuleName, RegisterServicesModule}}); }
  void AddNeedy() {
    registry_.Add<Needy>("Test.Needy").Base<CoreService>().Declare(RequiredServices{{Privacy::IConsentService::kTypeName}});
  }
};

TEST_F(DependencyRulesTest, AMissingRequiredServiceFailsBeforeAnythingIsCreated) {
  AddNeedy();
  int failed = 0;
  Core::InitializationFailed() += [&] { ++failed; };
  // Starts as true so that a callback that never runs fails the check below too.
  bool result = true;
  Core::Initialize([&](bool ok) { result = ok; });

  EXPECT_FALSE(result);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(Core::IsInitializing());
  // The requirement check comes before creation, so no double has had a chance to write to the
  // journal.
  EXPECT_TRUE(ServiceScript::Current().journal.empty());
  EXPECT_EQ(Core::GetService<Needy>(), nullptr);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error,
                             std::string("Cannot Initialize Core. Services required by 'Test.Needy' are not set up correctly."
                                         "\nMissing required services: 'Velmora.Privacy.IConsentService'.") +
                                 kAdvice));
}

TEST_F(DependencyRulesTest, TwoImplementationsOfARequiredServiceAreReportedAsRedundant) {
  registry_.Add<ConsentA>("Test.ConsentA").Base<Privacy::IConsentService>().Base<AsyncCoreService>();
  registry_.Add<ConsentB>("Test.ConsentB").Base<Privacy::IConsentService>().Base<AsyncCoreService>();
  AddNeedy();
  Core::Initialize();

  EXPECT_FALSE(Core::IsInitialized());
  EXPECT_TRUE(ServiceScript::Current().journal.empty());
  // Each implementation name is followed by a comma and a space, the last one included, so the
  // list ends in ", " right before the advice.
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error,
                             std::string("Cannot Initialize Core. Services required by 'Test.Needy' are not set up correctly."
                                         "\nRedundant implementations found of required service types:"
                                         "\n'Velmora.Privacy.IConsentService': 'Test.ConsentA', 'Test.ConsentB', ") +
                                 kAdvice));
}

// Left requires Right and Right requires Left, so neither can be placed ahead of the other.
class CycleTest : public DependencyRulesTest {
 protected:
  CycleTest() {
    registry_.Add<Left>("Test.Left").Base<CoreService>().Declare(RequiredServices{{"Test.Right"}});
    registry_.Add<Right>("Test.Right").Base<CoreService>().Declare(RequiredServices{{"Test.Left"}});
  }
};

TEST_F(CycleTest, ACycleRaisesItsErrorCreatesNothingAndLeavesCoreRestartable) {
  int failed = 0;
  Core::InitializationFailed() += [&] { ++failed; };
  // The second attempt shows that the exception leaves no start in progress. If it did, the second
  // Initialize would not raise the cycle again and the warning checked below could appear.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      Core::Initialize();
      ADD_FAILURE() << "the cycle was not raised";
    } catch (const CoreInitializationException& error) {
      EXPECT_EQ(std::string(error.what()),
                "Core initialization failed. Cyclic dependency between services found. Details can be found in inner "
                "exception:\n'Cyclic dependency found on item 'Test.Left - TypeCoreServiceInitializer''");
    }
    EXPECT_FALSE(Core::IsInitializing());
    EXPECT_FALSE(Core::IsInitialized());
  }
  // The failure event is raised in addition to the exception, once for each attempt.
  EXPECT_EQ(failed, 2);
  EXPECT_FALSE(logs_.Contains(Engine::LogKind::Warning, "Core is in process of initialization"));
  EXPECT_TRUE(ServiceScript::Current().journal.empty());
}

TEST_F(CycleTest, WithExceptionsOffTheCycleIsLoggedAndStartUpFails) {
  // The switch is given as text here, not as a JSON boolean, and still takes effect: Initialize
  // returns and reports false through the callback instead of throwing.
  WriteConfig("", "\"diagnostics\": {\"throwExceptions\": \"False\"}");
  bool result = true;
  Core::Initialize([&](bool ok) { result = ok; });
  EXPECT_FALSE(result);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Exception has not been thrown! "));
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Cyclic dependency found on item 'Test.Left"));
}

class InputStartTest : public StartupTest {
 protected:
  InputStartTest() { registry_.RegisterModules(FrameworkModules()); }
};

TEST_F(InputStartTest, TheEventSystemObjectFollowsInputConfigAndGoesWithTheService) {
  WriteConfig("", "\"inputConfig\": {\"pixelDragThreshold\": 42, \"submitButton\": \"Jump\"}");
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  Engine::SceneObject* object = Engine::SceneObject::Find("Event System");
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->GetComponent<Engine::EventSystem>(), nullptr);
  EXPECT_EQ(object->GetComponent<Engine::EventSystem>()->pixelDragThreshold, 42);
  EXPECT_EQ(object->GetComponent<Engine::StandaloneInputModule>()->submitButton, "Jump");
  // The configuration does not mention cancelButton, so it keeps its default while its neighbours
  // are overridden.
  EXPECT_EQ(object->GetComponent<Engine::StandaloneInputModule>()->cancelButton, "Cancel");

  Core::Deinitialize();
  // Destroyed objects are queued first and go later, so the lookup waits for a frame.
  world_.StepFrame(0.02);
  EXPECT_EQ(Engine::SceneObject::Find("Event System"), nullptr);
}

// One facade type name that cannot be served, with the error it must log. A registered type that
// lacks the interface fails the start, while an unknown name is merely logged.
struct FacadeConfigCase {
  const char* name;
  const char* configured;
  const char* expectedLog;
  bool starts;  // an unresolved name leaves no candidate behind, so nothing fails
};
// GoogleTest finds this function through the argument's namespace and prints the case name instead
// of the bytes of the struct.
void PrintTo(const FacadeConfigCase& c, std::ostream* out) { *out << c.name; }

class FacadeConfigTest : public InputStartTest, public ::testing::WithParamInterface<FacadeConfigCase> {};

TEST_P(FacadeConfigTest, AConfiguredTypeThatCannotServeLeavesTheFacadeNull) {
  WriteConfig(std::string("\"servicesConfig\": {\"inputServiceType\": \"") + GetParam().configured + "\"}",
              "\"diagnostics\": {\"throwExceptions\": false}");
  Core::Initialize();
  EXPECT_EQ(Core::Input(), nullptr);
  EXPECT_EQ(Core::IsInitialized(), GetParam().starts);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, GetParam().expectedLog));
  // No input service was started, so nothing made its event system object.
  EXPECT_EQ(Engine::SceneObject::Find("Event System"), nullptr);
}

// The name field becomes part of the test name, so it must be unique among the cases and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacadeConfigTest,
    ::testing::Values(
        FacadeConfigCase{"Unknown", "Velmora.Input.GoneService",
                         "The reflected type Velmora.Input.GoneService was not found in Assembly. This might have happened because of "
                         "namespace change. Please verify your 'Services Facade Config'",
                         true},
        FacadeConfigCase{"NotAnImplementation", "Velmora.ActivityService",
                         "'Velmora.ActivityService' is not an implementation of 'Velmora.Input.IInputService'. Invalid 'Services "
                         "Facade Config'.",
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputStartTest, AnEmptyFacadeKeyUsesTheDefaultAndAnAbsentDefaultStaysSilentlyNull) {
  // An empty value counts as no choice, so the facade's default type is used. The data facade has
  // a default name as well, but no such type is registered here, and that absence is not logged as
  // an error.
  WriteConfig("\"servicesConfig\": {\"inputServiceType\": \"\"}");
  Core::Initialize();
  EXPECT_NE(Core::Input(), nullptr);
  EXPECT_EQ(Core::Data(), nullptr);
  EXPECT_FALSE(logs_.Contains(Engine::LogKind::Error, "Velmora.Data.DataService"));
}

// Holds services back until the test lets the remote configuration arrive.
class AwaitedHandler : public IRemoteConfigHandler {
 public:
  // Static because Core creates the handler from its type name, so the test has no instance of its
  // own to ask.
  static inline std::function<void()> pending;
  bool IsAwaitable() const override { return true; }
  void Initialize(std::function<void()> done) override { pending = std::move(done); }
  void Deinitialize(std::function<void()> done) override { done(); }
};

TEST_F(InputStartTest, AnAwaitableHandlerHoldsServicesOnlyWhenAskedTo) {
  registry_.Add<AwaitedHandler>("Test.AwaitedHandler").Base<IRemoteConfigHandler>();
  WriteConfig("\"remoteConfigHandlerTypeName\": \"Test.AwaitedHandler\", \"waitForRemoteConfig\": true");
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitializing());
  EXPECT_EQ(Core::Input(), nullptr);
  ASSERT_TRUE(AwaitedHandler::pending);
  // Emptying the static keeps the callback from outliving this test, and the local copy allows the
  // second call below.
  auto done = std::exchange(AwaitedHandler::pending, nullptr);
  done();
  EXPECT_TRUE(Core::IsInitialized());
  const std::size_t started = ReportedOrder("Initialize service of type '").size();
  // Without at least one started service, the comparison after the second call would hold even if
  // nothing ever ran.
  EXPECT_GT(started, 0u);
  done();  // a second call must not start anything again
  EXPECT_EQ(ReportedOrder("Initialize service of type '").size(), started);
}

TEST_F(InputStartTest, AHandlerNameThatIsNoHandlerMeansNoHandler) {
  // The name belongs to a registered type, but not to one that implements the handler interface.
  // It is dropped and the start goes on without a handler.
  WriteConfig("\"remoteConfigHandlerTypeName\": \"Velmora.ActivityService\"");
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Core::RemoteConfigHandler(), nullptr);
}

TEST_F(InputStartTest, TheLoadHookStartsCoreOnlyWhenTheConfigurationAsks) {
  for (bool automatic : {false, true}) {
    // Each round clears what the fixture or the previous round left in Core, then hands it the
    // same registry again.
    Core::ShutDown(true);
    Core::Reset(registry_);
    std::string text = std::string("{\"servicesFacade\": {\"initializeCoreAutomatically\": ") + (automatic ? "true" : "false") + "}}";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // world starts.
    std::ofstream(root_ / "resources" / "Core" / "config.json") << text;
    Engine::World world;
    Engine::SceneManager::Register("Loading", [](Engine::Scene&) {});
    // The hook has to be in place before Start, as it is the loading of the first scene that sets
    // it off.
    InstallFrameworkHooks(world);
    world.Start("Loading");
    EXPECT_EQ(Core::IsInitialized(), automatic);
    // Core is shut down while this round's world still exists; the world is destroyed at the end
    // of the loop body.
    Core::ShutDown(true);
  }
}

TEST_F(InputStartTest, TheCoreSceneIsMadeAgainOnceItIsGone) {
  Engine::Scene* scene = Core::Scene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Name(), "Core");
  // While the scene is loaded, asking again returns the same one instead of making another.
  EXPECT_EQ(Core::Scene(), scene);
  Engine::SceneManager::UnloadSceneAsync("Core");
  // Unloading is asynchronous and needs a frame to finish.
  world_.StepFrame(0.02);
  Engine::Scene* again = Core::Scene();
  ASSERT_NE(again, nullptr);
  // The loaded state is checked rather than a changed pointer, because a new scene may be given
  // the address of the old one.
  EXPECT_TRUE(again->IsLoaded());
}

}  // namespace
}  // namespace Velmora::Testing
