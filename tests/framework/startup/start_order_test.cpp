/*
 * Starts Core with the game's module table, using real modules where there are any and scripted
 * doubles for some of the others, and checks the order, outcome and clean-up of the services.
 * GameModules assembles the table and the GameStartTest constructor registers it, with probe
 * services added for tests that need to fail or delay a start. Such a test sets up ServiceScript
 * and the configuration before Core::Initialize. Results are read from the reported order, Core's
 * events, which the fixture counts, and the service lookups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "framework/assets/i_assets_service.h"
#include "framework/core/activity/i_activity_service.h"
#include "framework/core/input/i_input_service.h"
#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/input/input_service.h"
#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/loop_host/loop_host_service.h"
#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/services/i_data_service.h"
#include "framework/core/services/service_declarations.h"
#include "framework/crosspromo/crosspromo_service.h"
#include "framework/firebase/i_firebase_crashlytics_service.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "framework/firebase/firebase_service.h"
#include "framework/firebase/i_firebase_service.h"
#include "framework/localization/i_localization_service.h"
#include "framework/privacy/i_advertisements_service.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "framework/privacy/i_consent_service.h"
#include "tests/framework/startup/startup_fixture.h"

namespace Velmora::Testing {
namespace {

// Doubles carrying the names and declarations of this game's services whose subsystems are built
// elsewhere; the logger configurator, activity and input services are the real ones.
using LocalizationDouble = AsyncDouble<struct LocalizationTag, Localization::ILocalizationService>;
using AssetsDouble = AsyncDouble<struct AssetsTag, Assets::IAssetsService>;
using CrossPromoDouble = AsyncDouble<struct CrossPromoTag>;


// InitializeAfterServices only affects the order, unlike RequiredServices: IDataService has no
// implementation in these tests and the start still succeeds.
void RegisterLocalizationDouble(TypeRegistry& r) {
  r.Add<LocalizationDouble>("Velmora.Localization.LocalizationService").Base<Localization::ILocalizationService>().Base<AsyncCoreService>()
      .Declare(InitializeAfterServices{ServiceNames<ILoggerConfiguratorService, Data::IDataService>(r)});
}
// The loop host is a hard requirement, so the assets service comes after it in the expected order.
void RegisterAssetsDouble(TypeRegistry& r) {
  r.Add<AssetsDouble>("Velmora.Assets.AssetsService").Base<Assets::IAssetsService>().Base<AsyncCoreService>()
      .Declare(RequiredServices{ServiceNames<ILoopHostService>(r)});
}
// The name and the declarations come from the framework's own code, so the double's place in the
// order follows the declarations of the real service.
void RegisterCrossPromoDouble(TypeRegistry& r) {
  auto builder = r.Add<CrossPromoDouble>(CrossPromo::kCrossPromoServiceTypeName);
  builder.Base<AsyncCoreService>();
  CrossPromo::DeclareCrossPromoService(builder, r);
}

// GameModules pairs these entries by name, so each name must match its entry in
// FrameworkModuleOrder exactly or the double is left out.
const std::vector<ModuleRegistration> kDoubles = {
    {"Velmora.Localization", RegisterLocalizationDouble},
    {"Velmora.Assets", RegisterAssetsDouble},
    {"Velmora.CrossPromo", RegisterCrossPromoDouble},
};

// The framework's table in its real order: built modules with their own functions, the others
// with doubles.
std::vector<ModuleRegistration> GameModules() {
  std::vector<ModuleRegistration> table;
  for (std::string_view name : FrameworkModuleOrder()) {
    // A real module is preferred over a double of the same name, so a double drops out by itself
    // once its module joins the framework's table.
    auto real = std::find_if(FrameworkModules().begin(), FrameworkModules().end(), [&](const auto& m) { return m.name == name; });
    if (real != FrameworkModules().end()) {
      table.push_back(*real);
      continue;
    }
    auto double_ = std::find_if(kDoubles.begin(), kDoubles.end(), [&](const auto& m) { return m.name == name; });
    // A name with neither a real module nor a double is skipped, and no error is raised for it
    // here.
    if (double_ != kDoubles.end()) table.push_back(*double_);
  }
  return table;
}

// Deinitialize must report this list in reverse, and its last entry serves the failure tests as
// the sign that a start ran to its end.
const std::vector<std::string> kExpectedStartOrder = {
    "Velmora.Metadata.ApplicationMetadataService",
    "Velmora.FilteredLoggerConfigurator.LoggerConfiguratorService",
    "Velmora.Localization.LocalizationService",
    "Velmora.Consent.ConsentService",
    "Velmora.Firebase.FirebaseService",
    "Velmora.Engine.LoopHostService",
    "Velmora.Assets.AssetsService",
    "Velmora.ActivityService",
    "Velmora.Input.InputService",
    "Velmora.Gaid.AndroidAdvertisingIdService",
    "Velmora.CrossPromo.CrossPromoService",
    "Velmora.Advertisements.AdvertisementsService",
    "Velmora.Firebase.FirebaseRemoteConfigService",
    "Velmora.Firebase.AndroidFirebaseCrashlyticsService",
};

// Services of the tests' own, so the scripted paths (failures, deferred answers, hooks) do not depend
// on which of the game's services are still doubles: a module service identified by its class, a
// non-fatal and a fatal identified module service (all three require nothing, so they start first
// and leave the game's order as it is), and a fatal facade.
class IProbeFacade : public virtual ICoreService {
 public:
  static constexpr const char* kTypeName = "Tests.IProbeFacade";
};
// These interfaces have no members. Their registration below makes them identifying types, through
// which GetService can find the probe, and sets whether a failure is fatal.
class IProbeFatalModule : public virtual ICoreService {};
class IProbeQuietModule : public virtual ICoreService {};
using ProbeFirst = AsyncDouble<struct ProbeFirstTag>;
using ProbeQuiet = AsyncDouble<struct ProbeQuietTag, IProbeQuietModule>;
using ProbeFatal = AsyncDouble<struct ProbeFatalTag, IProbeFatalModule>;
using ProbeFacade = SyncDouble<struct ProbeFacadeTag, IProbeFacade>;

// The flag in ServiceInitializationConfiguration decides whether a failure ends the start: false
// for the quiet module, true for the fatal module and the facade. ProbeFirst carries no such
// declaration and is treated as non-fatal. An empty RequiredServices is not the same as none at
// all: it states that nothing is needed and lets a probe start early, while a service without any
// declaration starts late.
void RegisterProbes(TypeRegistry& r) {
  r.Add<ProbeFirst>("Tests.ProbeFirst").Base<AsyncCoreService>().Declare(RequiredServices{});
  r.Add<IProbeQuietModule>("Tests.IProbeQuietModule").Interface().Base<ICoreService>()
      .Declare(ServiceIdentifyingType{}).Declare(ServiceInitializationConfiguration{false});
  r.Add<ProbeQuiet>("Tests.ProbeQuiet").Base<IProbeQuietModule>().Base<AsyncCoreService>().Declare(RequiredServices{});
  r.Add<IProbeFatalModule>("Tests.IProbeFatalModule").Interface().Base<ICoreService>()
      .Declare(ServiceIdentifyingType{}).Declare(ServiceInitializationConfiguration{true});
  r.Add<ProbeFatal>("Tests.ProbeFatal").Base<IProbeFatalModule>().Base<AsyncCoreService>().Declare(RequiredServices{});
  // The first string is the key under servicesConfig that can choose the facade's type, and the
  // second is the type used when the configuration names none.
  r.Add<IProbeFacade>(IProbeFacade::kTypeName).Interface().Base<ICoreService>()
      .Declare(ServiceTypeKey{"probeFacadeType", "Tests.ProbeFacade"}).Declare(ServiceInitializationConfiguration{true});
  r.Add<ProbeFacade>("Tests.ProbeFacade").Base<IProbeFacade>().Base<CoreService>().Declare(RequiredServices{});
}

// With a start position of 0, rfind can match only at the very beginning, which makes this a
// prefix test: "Tests.ProbeFirst" gives 0 and "Velmora.ActivityService" gives npos.
bool IsProbe(const std::string& name) { return name.rfind("Tests.", 0) == 0; }

// The list is taken by value, so erasing from it leaves the caller's list as it was.
std::vector<std::string> WithoutProbes(std::vector<std::string> names) {
  std::erase_if(names, IsProbe);
  return names;
}

// A fatal service that declares nothing, so it starts after every facade service: its failure comes
// once the loop host and the input service have made their objects.
class ILateFatalModule : public virtual ICoreService {};
using ProbeLate = AsyncDouble<struct ProbeLateTag, ILateFatalModule>;

void RegisterLateProbe(TypeRegistry& r) {
  r.Add<ILateFatalModule>("Tests.ILateFatalModule").Interface().Base<ICoreService>()
      .Declare(ServiceIdentifyingType{}).Declare(ServiceInitializationConfiguration{true});
  // There is no Declare here, unlike for the other probes, because an empty RequiredServices would
  // move this service to the front.
  r.Add<ProbeLate>("Tests.ProbeLate").Base<ILateFatalModule>().Base<AsyncCoreService>();
}

class GameStartTest : public StartupTest {
 protected:
  // Extra modules go to the end of the table, behind the game's own, while the probes go in near
  // the front.
  explicit GameStartTest(bool withProbes = false, std::vector<ModuleRegistration> extra = {}) {
    auto table = GameModules();
    // Right after the service contracts, so the probes' bases are known and the first probe's
    // place in the list is ahead of every game service.
    if (withProbes) table.insert(table.begin() + 2, ModuleRegistration{"Tests.Probes", RegisterProbes});
    table.insert(table.end(), extra.begin(), extra.end());
    registry_.RegisterModules(table);
    // Subscribed once, before any start. The handlers stay in place across a shutdown, so a test
    // that starts Core twice sees both outcomes counted.
    Core::InitializationSucceeded() += [this] { ++succeeded; };
    Core::InitializationFailed() += [this] { ++failed; };
  }
  int succeeded = 0;
  int failed = 0;
};

class ProbedStartTest : public GameStartTest {
 protected:
  ProbedStartTest() : GameStartTest(true) {}
};

TEST(FrameworkModuleTable, ListsEveryBuiltModuleInTheStartOrderOfModules) {
  std::vector<std::string_view> order(FrameworkModuleOrder().begin(), FrameworkModuleOrder().end());
  std::size_t at = 0;
  for (const auto& module : FrameworkModules()) {
    // Each search begins just past the previous match, so gaps are allowed but a step backwards is
    // not. With the order A, B, C, the modules A, C are found at 0 and 2. For C, A the second
    // search begins at 3, which is the end, and fails.
    auto found = std::find(order.begin() + at, order.end(), module.name);
    ASSERT_NE(found, order.end()) << module.name << " is missing from the order or out of place";
    at = static_cast<std::size_t>(found - order.begin()) + 1;
  }
}

TEST_F(GameStartTest, DefaultConfigurationStartsTheGameServicesInTheirOrderAndSucceedsOnce) {
  Core::Initialize();

  // The order is taken from the reported starts rather than from the doubles' journal, so it
  // covers the real services as well.
  EXPECT_EQ(ReportedOrder("Initialize service of type '"), kExpectedStartOrder);
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "'Velmora.Core' initialization finished with success."));
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "Will initialize service synchronously: IFirebaseService"));
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "Will initialize service synchronously: IInputService"));
}

TEST_F(GameStartTest, FacadePropertiesShowTheCreatedServicesAndTheAbsentOnesStayNull) {
  Core::Initialize();

  EXPECT_NE(Core::Input(), nullptr);
  EXPECT_NE(Core::Activity(), nullptr);
  EXPECT_NE(Core::LoopHost(), nullptr);
  EXPECT_NE(Core::Assets(), nullptr);
  EXPECT_NE(Core::LoggerConfigurator(), nullptr);
  ASSERT_NE(Core::Localization(), nullptr);
  // Locale is a second name for the same service, not another instance.
  EXPECT_EQ(Core::Locale(), Core::Localization());
  // No implementation of these facades is present, so each getter returns null, and that alone
  // does not make the start fail.
  EXPECT_EQ(Core::Data(), nullptr);
  EXPECT_EQ(Core::States(), nullptr);
  EXPECT_EQ(Core::UI(), nullptr);
  EXPECT_EQ(Core::Audio(), nullptr);
  EXPECT_EQ(Core::Adverts(), nullptr);
  EXPECT_EQ(Core::Plugins(), nullptr);
  EXPECT_NE(Core::RemoteConfigHandler(), nullptr);
  EXPECT_EQ(Core::GetService<Input::IInputService>(), Core::Input());
  // The module interface and the concrete class lead to one and the same instance.
  EXPECT_EQ(Core::GetModule<Firebase::IFirebaseService>(), Core::GetService<Firebase::FirebaseService>());
  EXPECT_NE(Engine::SceneObject::Find("Event System"), nullptr);
}

TEST_F(GameStartTest, DeinitializeRunsInReverseThenDropsHandlerAndInstances) {
  Core::Initialize();
  ServiceScript::Current().journal.clear();
  int deinitialized = 0;
  Core::Deinitialized() += [&] { ++deinitialized; };

  Core::Deinitialize();

  // Reverse iterators turn the start order round: AndroidFirebaseCrashlyticsService started last
  // and must stop first, and ApplicationMetadataService must stop last.
  std::vector<std::string> expected(kExpectedStartOrder.rbegin(), kExpectedStartOrder.rend());
  EXPECT_EQ(ReportedOrder("Deinitialize service of type '"), expected);
  EXPECT_EQ(deinitialized, 1);
  EXPECT_FALSE(Core::IsInitialized());
  EXPECT_FALSE(Core::IsDeinitializing());
  EXPECT_EQ(Core::Input(), nullptr);
  EXPECT_EQ(Core::Localization(), nullptr);
  EXPECT_EQ(Core::RemoteConfigHandler(), nullptr);
  EXPECT_EQ(Core::GetService<Privacy::IConsentService>(), nullptr);
  // The event system object is destroyed with its service but is gone only after a frame.
  world_.StepFrame(0.02);
  EXPECT_EQ(Engine::SceneObject::Find("Event System"), nullptr);
}

TEST_F(GameStartTest, ShutDownWithoutClearingKeepsInstancesAndANewStartMakesNewOnes) {
  Core::Initialize();
  // Holding on to the first instance keeps it alive past the second start, so the new service
  // cannot take its address and the inequality below means what it says.
  auto input = Core::Input();

  // With false, the services are deinitialised but stay reachable through the facade until the
  // next start replaces them.
  Core::ShutDown(false);
  EXPECT_FALSE(Core::IsInitialized());
  EXPECT_FALSE(Core::IsShuttingDown());
  EXPECT_EQ(Core::Input(), input);
  EXPECT_FALSE(input->IsInitialized());

  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_NE(Core::Input(), input);
  EXPECT_EQ(succeeded, 2);
}

TEST_F(ProbedStartTest, GetServiceIsNullBeforeStartAndFindsUninitialisedServicesDuringIt) {
  EXPECT_EQ(Core::GetService<Privacy::IConsentService>(), nullptr);
  std::shared_ptr<Privacy::IConsentService> seen;
  bool initializedWhenSeen = true;
  // This probe starts ahead of the game's services, so its hook runs when the consent service has
  // been created but not yet initialised.
  ServiceScript::Current().onInitialize["Tests.ProbeFirst"] = [&] {
    seen = Core::GetService<Privacy::IConsentService>();
    initializedWhenSeen = seen && seen->IsInitialized();
  };

  Core::Initialize();

  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(initializedWhenSeen);
  EXPECT_EQ(seen, Core::GetService<Privacy::IConsentService>());
  EXPECT_TRUE(seen->IsInitialized());  // by now; it was not when it was handed out, as its place is later
}

TEST_F(ProbedStartTest, AnAsynchronousServiceHoldsStartUpUntilItReports) {
  // A deferred double keeps its answer back until Complete is called, which holds up the services
  // behind it.
  ServiceScript::Current().deferred.insert("Tests.ProbeFirst");
  Core::Initialize();

  EXPECT_TRUE(Core::IsInitializing());
  EXPECT_FALSE(Core::IsInitialized());
  EXPECT_EQ(ServiceScript::Current().journal.back(), "init:Tests.ProbeFirst");
  EXPECT_FALSE(Core::GetService<ProbeFirst>()->IsInitialized());
  // Passing frames do not move the start on; it waits for the service's own answer, with no time
  // limit within these five frames.
  world_.StepFrames(5, 0.02);
  EXPECT_TRUE(Core::IsInitializing());
  EXPECT_EQ(succeeded, 0);

  ServiceScript::Current().Complete("Tests.ProbeFirst", true);
  EXPECT_TRUE(Core::IsInitialized());
  // The probes are filtered out, which leaves the game's services in the same order as in a start
  // without a delay.
  EXPECT_EQ(WithoutProbes(ReportedOrder("Initialize service of type '")), kExpectedStartOrder);
  EXPECT_EQ(succeeded, 1);
}

TEST_F(ProbedStartTest, InitializeWhileInitialisedOrInitialisingNeverCallsBack) {
  ServiceScript::Current().deferred.insert("Tests.ProbeFirst");
  int calls = 0;
  Core::Initialize([&](bool) { ++calls; });
  // The weight of 100 tells a wrong callback from the right one: calls ends at 1 only if the first
  // callback ran once and the other two did not run.
  Core::Initialize([&](bool) { calls += 100; });
  ServiceScript::Current().Complete("Tests.ProbeFirst", true);
  Core::Initialize([&](bool) { calls += 100; });
  EXPECT_EQ(calls, 1);
}

// One scripted failure. The failing field names the double that reports false, and ignored is
// pasted as raw JSON into the list of ignored types, so a name in it carries its own quotes. The
// last field tells a start that stopped at the failure from one that stepped over it.
struct FailureCase {
  const char* name;
  const char* failing;
  const char* ignored;
  bool succeeds;
  bool reachesLastService;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class StartFailureTest : public ProbedStartTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureTest, FatalFailuresStopStartUpAndOthersAreStepped) {
  const FailureCase& c = GetParam();
  ServiceScript::Current().failing.insert(c.failing);
  std::string ignored = std::string("\"ignoredInitializationFailureTypes\": [") + c.ignored + "]";
  WriteConfig(ignored);
  // Starts as the opposite of the expected result, so the check fails if the callback never runs.
  bool result = !c.succeeds;
  Core::Initialize([&](bool ok) { result = ok; });

  EXPECT_EQ(result, c.succeeds);
  EXPECT_EQ(Core::IsInitialized(), c.succeeds);
  EXPECT_FALSE(Core::IsInitializing());
  EXPECT_EQ(succeeded, c.succeeds ? 1 : 0);
  EXPECT_EQ(failed, c.succeeds ? 0 : 1);
  const auto started = ReportedOrder("Initialize service of type '");
  bool reachedLast = std::find(started.begin(), started.end(), kExpectedStartOrder.back()) != started.end();
  EXPECT_EQ(reachedLast, c.reachesLastService);
  // The error must appear when the start fails and must be absent when it succeeds, so the lookup
  // is compared with the negated outcome instead of being expected outright.
  EXPECT_EQ(logs_.Contains(Engine::LogKind::Error, std::string("Core initialization failed. Service that failed to initialize is '") +
                                                     c.failing + "'"),
            !c.succeeds);
}

// The cases pair up: ProbeFatal ends the start unless its own name is on the ignored list, and
// listing ProbeQuiet instead changes nothing for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailureTest,
    ::testing::Values(
        FailureCase{"FatalModuleService", "Tests.ProbeFatal", "", false, false},
        FailureCase{"FatalFacade", "Tests.ProbeFacade", "", false, false},
        FailureCase{"NonFatalModuleService", "Tests.ProbeQuiet", "", true, true},
        FailureCase{"NonFatalWithoutDeclaration", "Tests.ProbeFirst", "", true, true},
        FailureCase{"IgnoredFatalService", "Tests.ProbeFatal", "\"Tests.ProbeFatal\"", true, true},
        FailureCase{"IgnoringAnotherNameDoesNotHelp", "Tests.ProbeFatal", "\"Tests.ProbeQuiet\"", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbedStartTest, ANonFatalFailureLeavesTheServiceReachableButUninitialised) {
  ServiceScript::Current().failing.insert("Tests.ProbeQuiet");
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  // A service that failed without being fatal is kept, not dropped, so a caller has to look at
  // IsInitialized and not just test for null.
  auto quiet = Core::GetService<IProbeQuietModule>();
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->IsInitialized());
}

TEST_F(ProbedStartTest, AFailedStartCanBeRunAgain) {
  ServiceScript::Current().failing.insert("Tests.ProbeFatal");
  Core::Initialize();
  ASSERT_FALSE(Core::IsInitialized());
  // Only the script changes between the two attempts. The registry stays the same, so the second
  // start succeeds without a Reset or ShutDown.
  ServiceScript::Current().failing.clear();
  Core::Initialize();
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(succeeded, 1);
}

class RetriedStartTest : public GameStartTest {
 protected:
  // The early probes are left out and the late one is added, so the failure comes when the game's
  // services have already started.
  RetriedStartTest() : GameStartTest(false, {ModuleRegistration{"Tests.LateProbe", RegisterLateProbe}}) {}

  // Objects already queued for destruction are left out. Otherwise a replaced host would still be
  // counted beside its successor until the next frame.
  static int CountNamed(std::string_view name) {
    int count = 0;
    Engine::ForEachLoadedObject(true, [&](Engine::SceneObject& object) {
      // The condition is a bool and adds 1 for a match and 0 otherwise.
      count += object.Name() == name && !object.IsDestroyQueued();
    });
    return count;
  }
};

TEST_F(RetriedStartTest, AStartTriedAgainAfterAFailureKeepsOneLoopHostAndOneEventSystem) {
  ServiceScript::Current().failing.insert("Tests.ProbeLate");
  Core::Initialize();
  ASSERT_FALSE(Core::IsInitialized());
  ASSERT_EQ(failed, 1);
  EXPECT_EQ(CountNamed("LoopHost"), 1);
  EXPECT_EQ(CountNamed("Event System"), 1);
  int frames = 0;
  // The facade still returns the loop host after the failed start, so this handler is attached to
  // the first attempt's instance.
  Core::LoopHost()->FrameUpdate() += [&] { ++frames; };

  ServiceScript::Current().failing.clear();
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  EXPECT_EQ(CountNamed("LoopHost"), 1);
  EXPECT_EQ(CountNamed("Event System"), 1);
  // The counts are taken again after two frames, when queued destruction has taken effect, to show
  // that the new objects were not removed along with the old ones.
  world_.StepFrames(2, 0.02);
  EXPECT_EQ(CountNamed("LoopHost"), 1);
  EXPECT_EQ(CountNamed("Event System"), 1);
  // The first attempt's host is gone with its handlers; the one left is the running service's.
  EXPECT_EQ(frames, 0);
  // The cast reaches the object held by the running service. Comparing it with the lookup by name
  // shows that the one left is the current host and not a leftover of the first attempt.
  auto* host = dynamic_cast<LoopHostService*>(Core::LoopHost().get());
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->Behaviour(), nullptr);
  EXPECT_EQ(Engine::SceneObject::Find("LoopHost"), &host->Behaviour()->GameObject());
  // A cast to a reference throws if the service has another type, so no null check is needed here
  // as it was for the host.
  EXPECT_EQ(Engine::SceneObject::Find("Event System"), dynamic_cast<Input::InputService&>(*Core::Input()).EventSystemObject());
}

}  // namespace
}  // namespace Velmora::Testing
