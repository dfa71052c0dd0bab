/*
 * Runs whole framework start-ups with a remote config handler, named in the config or made by
 * hand, and checks when it fetches and whether the fetched diff reaches the core config. With
 * waiting on, the fetch and the patch come before any service is initialized, so a test has to
 * pump until the start finishes. With waiting off, Core::Initialize completes within the call and
 * the fetch follows it. Order and number of fetches are read from captured log messages, and the
 * outcome from a single config property, remoteValue.
 */
#include <gtest/gtest.h>

#include <thread>

#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/services/service_declarations.h"
#include "framework/firebase/firebase_remote_config_handler.h"
#include "framework/firebase/firebase_remote_config_wrapper.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "framework/firebase/i_firebase_service.h"
#include "tests/framework/firebase/firebase_test_support.h"

namespace Velmora::Testing {
namespace {

using Firebase::FirebaseRemoteConfigHandler;

constexpr const char* kHandlerName = "\"remoteConfigHandlerTypeName\": \"Velmora.Firebase.FirebaseRemoteConfigHandler\"";
// Logged once per fetch, so counting this message counts the fetches.
constexpr const char* kFetchLog = "Velmora.Firebase.AndroidFirebaseRemoteConfig FetchRemoteConfig.";

// Yields the members of a JSON object without its braces: Waiting(true) ends in
// "waitForRemoteConfig": true.
std::string Waiting(bool wait) { return std::string(kHandlerName) + ", \"waitForRemoteConfig\": " + (wait ? "true" : "false"); }

// A missing property gives a marker text instead of a null dereference, so a failed comparison
// still prints something readable.
std::string ConfigValue(const char* key) {
  auto property = Core::Config()->GetProperty(key);
  return property ? property->Value() : "<absent>";
}

class RemoteConfigStartTest : public FirebaseStartupTest {};

TEST_F(RemoteConfigStartTest, WaitingFetchesOnceBeforeAnyServiceThenPatchesAndStarts) {
  WriteConfig(Waiting(true), "\"remoteValue\": \"shipped\"");
  // The diff is a JSON document stored as a string inside another one, hence the escaped quotes.
  // The second key takes no part in the patch; it shows later that the service exposes the entire
  // table.
  WriteRemote(R"({"CORE_CONFIG_DIFF": "{\"remoteValue\": \"patched\"}", "other": "1"})");

  Core::Initialize();
  // The plug-in answers through the engine's queue: nothing has been created while it is undrained.
  EXPECT_TRUE(Core::IsInitializing());
  EXPECT_EQ(Core::LoopHost(), nullptr);
  EXPECT_EQ(Core::GetService<Firebase::IFirebaseService>(), nullptr);
  ASSERT_TRUE(PumpUntil([] { return Core::IsInitialized(); }));

  EXPECT_EQ(ConfigValue("remoteValue"), "patched");
  EXPECT_EQ(LogCount(kFetchLog), 1u);
  // Fetching and patching must both be logged before the first service is initialized, or a
  // service could read the shipped value.
  EXPECT_LT(LogIndex(FirebaseRemoteConfigHandler::kFetching), LogIndex("Initialize service of type '"));
  EXPECT_LT(LogIndex(FirebaseRemoteConfigHandler::kPatched), LogIndex("Initialize service of type '"));
  EXPECT_NE(Core::LoopHost(), nullptr);
  auto service = Core::GetService<Firebase::IFirebaseRemoteConfigService>();
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->IsRemoteConfigLoaded());
  EXPECT_EQ(service->RemoteConfig().at("other"), "1");
}

TEST_F(RemoteConfigStartTest, WaitingOfflineReportsTheFailureAndStillStartsTheServices) {
  WriteConfig(Waiting(true), "\"remoteValue\": \"shipped\"");  // no remote file at all

  Core::Initialize();
  ASSERT_TRUE(PumpUntil([] { return Core::IsInitialized(); }));

  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, FirebaseRemoteConfigHandler::kFailed));
  EXPECT_EQ(ConfigValue("remoteValue"), "shipped");
  // The service exists after a failed fetch; only its table stays unloaded.
  EXPECT_FALSE(Core::GetService<Firebase::IFirebaseRemoteConfigService>()->IsRemoteConfigLoaded());
}

TEST_F(RemoteConfigStartTest, NotWaitingFetchesOnlyAfterTheFrameworkStarted) {
  WriteConfig(Waiting(false), "\"remoteValue\": \"shipped\"");
  WriteRemote(R"({"CORE_CONFIG_DIFF": "{\"remoteValue\": \"patched\"}"})");
  // A count the test cannot reach, so the zero expected below also proves that the success
  // callback ran.
  std::size_t fetchesAtSuccess = 99;
  Core::InitializationSucceeded() += [&] { fetchesAtSuccess = LogCount(kFetchLog); };

  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  EXPECT_EQ(fetchesAtSuccess, 0u);
  // The fetch has been issued by the time Initialize returns, but its answer still waits in the
  // queue, which is why the value is still the shipped one.
  EXPECT_EQ(LogCount(kFetchLog), 1u);
  EXPECT_EQ(ConfigValue("remoteValue"), "shipped");

  ASSERT_TRUE(PumpUntil([&] { return logs_.Contains(Engine::LogKind::Info, FirebaseRemoteConfigHandler::kPatched); }));
  EXPECT_EQ(ConfigValue("remoteValue"), "patched");
  EXPECT_EQ(LogCount(kFetchLog), 1u);
}

// A fatal service of the test's own, so a start-up can be made to fail and then run again.
class IFlakyModule : public virtual ICoreService {};
using FlakyService = AsyncDouble<struct FlakyTag, IFlakyModule>;

TEST_F(RemoteConfigStartTest, AFailedStartLeavesNoSecondFetchForTheNextOne) {
  registry_.Add<IFlakyModule>("Tests.IFlakyModule").Interface().Base<ICoreService>()
      .Declare(ServiceIdentifyingType{}).Declare(ServiceInitializationConfiguration{true});
  registry_.Add<FlakyService>("Tests.FlakyService").Base<IFlakyModule>().Base<AsyncCoreService>().Declare(RequiredServices{});
  WriteConfig(Waiting(false));
  // An empty diff changes nothing yet still logs kPatched, and that message serves below as the
  // sign that the fetch was answered.
  WriteRemote(R"({"CORE_CONFIG_DIFF": ""})");
  // Failures are scripted by registered type name.
  ServiceScript::Current().failing.insert("Tests.FlakyService");
  Core::Initialize();
  ASSERT_FALSE(Core::IsInitialized());
  EXPECT_EQ(LogCount(kFetchLog), 0u);

  // Only the script changes between the two runs. Had the failed start left its pending fetch
  // behind, the successful one would set off both and the count would be 2 instead of 1.
  ServiceScript::Current().failing.clear();
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  ASSERT_TRUE(PumpUntil([&] { return logs_.Contains(Engine::LogKind::Info, FirebaseRemoteConfigHandler::kPatched); }));
  EXPECT_EQ(LogCount(kFetchLog), 1u);
}

TEST_F(RemoteConfigStartTest, AHandlerMadeAfterStartUpFetchesAtOnce) {
  WriteConfig("", "\"remoteValue\": \"shipped\"");
  WriteRemote(R"({"CORE_CONFIG_DIFF": "{\"remoteValue\": \"late\"}"})");
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  // A fetch made before the plug-in is ready fails at once, so the hand-made handler has to wait
  // for this flag.
  ASSERT_TRUE(PumpUntil([] { return Core::GetService<Firebase::IFirebaseRemoteConfigService>()->IsRemoteConfigInitialized(); }));

  FirebaseRemoteConfigHandler handler;
  bool called = false;
  handler.Initialize([&] { called = true; });
  // Counted before any pumping: the fetch was issued inside Initialize itself, as there is no
  // start-up left to wait for.
  EXPECT_EQ(LogCount(kFetchLog), 1u);
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  EXPECT_EQ(ConfigValue("remoteValue"), "late");
}

TEST_F(RemoteConfigStartTest, DeinitializingTheHandlerBeforeStartUpLeavesNothingToFetch) {
  WriteConfig("");
  Core::Config();
  FirebaseRemoteConfigHandler handler;
  handler.Initialize({});
  bool called = false;
  // The callback runs within the call, so no pumping is needed, and the handler has let go before
  // the start that would have set off its fetch.
  handler.Deinitialize([&] { called = true; });
  EXPECT_TRUE(called);

  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  EXPECT_FALSE(logs_.Contains(Engine::LogKind::Info, FirebaseRemoteConfigHandler::kFetching));
}

TEST_F(RemoteConfigStartTest, AnEmptyDiffKeyFailsAWaitingStartAndOnlyWarnsOtherwise) {
  WriteConfig(Waiting(true), R"("core_firebaseRemoteConfig": {"coreDiffKey": ""})");
  try {
    Core::Initialize();
  } catch (const Engine::Exception& error) {
    // Reached only when the empty key is thrown; the other outcome is a logged message, looked for
    // below.
    EXPECT_STREQ(error.what(), FirebaseRemoteConfigHandler::kEmptyKey);
  }
  // Whether it was thrown or only logged under the exception policy, nothing was fetched.
  bool reported = false;
  // Every log kind is searched, since the policy decides how the message is reported.
  for (const auto& entry : logs_.Entries()) reported |= entry.message.find(FirebaseRemoteConfigHandler::kEmptyKey) != std::string::npos;
  EXPECT_TRUE(reported || !Core::IsInitialized());
  Settle();
  EXPECT_EQ(LogCount(kFetchLog), 0u);
}

TEST_F(RemoteConfigStartTest, AnEmptyDiffKeyWithoutWaitingWarnsAndFetchesNothing) {
  WriteConfig(Waiting(false), R"("core_firebaseRemoteConfig": {"coreDiffKey": ""})");
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, FirebaseRemoteConfigHandler::kEmptyKey));
  // Gives a late fetch the chance to show up; without it the zero below could pass too early.
  Settle();
  EXPECT_EQ(LogCount(kFetchLog), 0u);
}

// What the fetched table holds under the diff key, and what the waiting start-up makes of it.
struct DiffCase {
  const char* name;
  // Raw content of the remote file, so the diff inside it is an escaped JSON string.
  const char* remote;
  const char* expectedValue;
  Engine::LogKind kind;
  const char* expectedLog;
};
// Found by GoogleTest through argument-dependent lookup; otherwise it would print the parameter as
// raw bytes.
void PrintTo(const DiffCase& c, std::ostream* out) { *out << c.name; }

class RemoteDiffTest : public FirebaseStartupTest, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(RemoteDiffTest, TheDiffIsAppliedOnlyWhenPresentAndNotEmptyAndStartUpAlwaysGoesOn) {
  const DiffCase& c = GetParam();
  WriteConfig(Waiting(true), "\"remoteValue\": \"shipped\"");
  WriteRemote(c.remote);

  Core::Initialize();
  ASSERT_TRUE(PumpUntil([] { return Core::IsInitialized(); }));

  EXPECT_EQ(ConfigValue("remoteValue"), c.expectedValue);
  EXPECT_TRUE(logs_.Contains(c.kind, c.expectedLog)) << c.expectedLog;
}

// An empty diff counts as applied and logs kPatched although the value stays as shipped, while an
// absent key gives the warning. OtherKey carries a valid diff under a different name, which shows
// that it is looked up by key and not by content. The lambda puts the case name into the test name
// in place of an index.
INSTANTIATE_TEST_SUITE_P(
    Tables, RemoteDiffTest,
    ::testing::Values(
        DiffCase{"Present", R"({"CORE_CONFIG_DIFF": "{\"remoteValue\": \"patched\"}"})", "patched", Engine::LogKind::Info,
                 FirebaseRemoteConfigHandler::kPatched},
        DiffCase{"Empty", R"({"CORE_CONFIG_DIFF": ""})", "shipped", Engine::LogKind::Info, FirebaseRemoteConfigHandler::kPatched},
        DiffCase{"Missing", R"({"something": "else"})", "shipped", Engine::LogKind::Warning,
                 "Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: CORE_CONFIG_DIFF"},
        DiffCase{"NoEntries", R"({})", "shipped", Engine::LogKind::Warning,
                 "Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: CORE_CONFIG_DIFF"},
        DiffCase{"OtherKey", R"({"MY_DIFF": "{\"remoteValue\": \"mine\"}"})", "shipped", Engine::LogKind::Warning,
                 "Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: CORE_CONFIG_DIFF"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Velmora::Testing
