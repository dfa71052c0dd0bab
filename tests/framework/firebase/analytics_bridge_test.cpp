/*
 * Checks what the analytics and crash reporting plug-ins are told when the game gives consent,
 * logs events or sets keys. Tests start the framework, act through the service interfaces and then
 * read the calls the desktop plug-ins recorded. Consent answers go through the real consent
 * service, so the path from a stored or changed status to both plug-ins is covered. Records
 * outlive a framework restart, which lets one test count events over two runs.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <optional>

#include "engine/storage/prefs.h"
#include "framework/firebase/android_firebase.h"
#include "framework/firebase/firebase_wrapper.h"
#include "framework/firebase/i_firebase_crashlytics_service.h"
#include "framework/firebase/i_firebase_service.h"
#include "tests/framework/firebase/firebase_test_support.h"

namespace Velmora::Testing {
namespace {

using Firebase::AnalyticsParameters;
using Privacy::ConsentStatus;
using Privacy::ConsentType;

// Matches keep the order in which they were recorded, so callers can compare sequences and not
// just counts.
std::vector<Platform::PluginRecord> AnalyticsCalls(const std::string& call) {
  std::vector<Platform::PluginRecord> found;
  for (auto& record : Platform::AnalyticsPlugin::Records()) {
    if (record.call == call) found.push_back(record);
  }
  return found;
}

// Reads the first argument strictly: a call without arguments or with another type throws and
// fails the test instead of being skipped.
std::vector<bool> BoolArguments(const std::vector<Platform::PluginRecord>& records) {
  std::vector<bool> values;
  for (const auto& record : records) values.push_back(std::get<bool>(record.arguments.at(0)));
  return values;
}

std::vector<bool> ConsentCalls() { return BoolArguments(AnalyticsCalls("setConsent")); }

std::vector<bool> CollectionCalls() {
  std::vector<Platform::PluginRecord> found;
  for (auto& record : Platform::CrashReportingPlugin::Records()) {
    if (record.call == "setCrashlyticsCollectionEnabled") found.push_back(record);
  }
  return BoolArguments(found);
}

class AnalyticsStartTest : public FirebaseStartupTest {
 protected:
  // The status must be in the preference store before Initialize, since it stands for an answer
  // from an earlier run. Unknown writes nothing, like a player who was never asked. The assertions
  // here end only this helper, not the calling test, so a failed start does not stop the test by
  // itself.
  void Start(ConsentStatus analyticsAtStart = ConsentStatus::Unknown) {
    if (analyticsAtStart != ConsentStatus::Unknown) {
      Engine::Prefs::SetInt("consent_status_Analytics", static_cast<std::int32_t>(analyticsAtStart));
    }
    Core::Initialize();
    ASSERT_TRUE(Core::IsInitialized());
    service_ = Core::GetService<Firebase::IFirebaseService>();
    consent_ = Core::GetService<Privacy::IConsentService>();
    ASSERT_NE(service_, nullptr);
    ASSERT_NE(consent_, nullptr);
  }

  // These pointers belong to the run that Start began. After a restart a test must ask Core again,
  // because they still refer to the old services.
  std::shared_ptr<Firebase::IFirebaseService> service_;
  std::shared_ptr<Privacy::IConsentService> consent_;
};

// The Analytics answer at start, the answers given afterwards, and what each plug-in was told.
struct ConsentCase {
  const char* name;
  ConsentStatus atStart;
  std::vector<std::pair<ConsentType, ConsentStatus>> later;
  // One list serves both plug-ins, as they must hear the same values in the same order.
  std::vector<bool> expected;
};
// GoogleTest finds this by argument type and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

class ConsentPassingTest : public AnalyticsStartTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentPassingTest, BothPluginsHearTheAnswerAtStartAndEveryLaterChangeOfIt) {
  const ConsentCase& c = GetParam();
  Start(c.atStart);
  // Each answer is finished before the next is given, so the changes are announced one by one and
  // in table order.
  for (const auto& [kind, status] : c.later) Answer(*consent_, kind, status);
  // Both plug-ins are flushed and the main thread's queue is drained before the records are read;
  // otherwise a late call could be missing, and the cases that expect none would prove nothing.
  Settle();

  EXPECT_EQ(ConsentCalls(), c.expected);
  EXPECT_EQ(CollectionCalls(), c.expected);
}

constexpr auto A = ConsentType::Analytics;
// Only Granted and Denied for analytics are passed on. ChangedTwiceAfterUnknown gets nothing at
// start, then true, then false; BackToUnknownPassesNothing gets true at start and no second call.
// The final lambda makes the case name part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Tables, ConsentPassingTest,
    ::testing::Values(
        ConsentCase{"DeniedBeforeStart", ConsentStatus::Denied, {}, {false}},
        ConsentCase{"GrantedBeforeStart", ConsentStatus::Granted, {}, {true}},
        ConsentCase{"UnknownStaysSilent", ConsentStatus::Unknown, {}, {}},
        ConsentCase{"AnsweredLater", ConsentStatus::Unknown, {{A, ConsentStatus::Granted}}, {true}},
        ConsentCase{"ChangedTwiceAfterUnknown", ConsentStatus::Unknown,
                    {{A, ConsentStatus::Granted}, {A, ConsentStatus::Denied}}, {true, false}},
        ConsentCase{"WithdrawnAfterAKnownStart", ConsentStatus::Granted, {{A, ConsentStatus::Denied}}, {true, false}},
        ConsentCase{"BackToUnknownPassesNothing", ConsentStatus::Granted, {{A, ConsentStatus::Unknown}}, {true}},
        ConsentCase{"OtherKindsAreIgnored", ConsentStatus::Unknown,
                    {{ConsentType::Profiling, ConsentStatus::Granted},
                     {ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}},
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsStartTest, ConsentSubscriptionsEndWithDeinitialize) {
  Start(ConsentStatus::Unknown);
  // This pointer keeps the consent service usable after Deinitialize, so the answer below is
  // really announced and a subscription left behind would show up as a recorded call.
  auto consent = consent_;
  Core::Deinitialize();
  Answer(*consent, A, ConsentStatus::Granted);
  Settle();
  EXPECT_TRUE(ConsentCalls().empty());
  EXPECT_TRUE(CollectionCalls().empty());
}

// A refusal is passed on as a consent value, but LogEvent itself does not hold events back.
TEST_F(AnalyticsStartTest, EventsReachThePluginWhateverTheAnswer) {
  Start(ConsentStatus::Denied);
  service_->LogEvent("level_start");
  Settle();
  EXPECT_EQ(AnalyticsCalls("logEvent").size(), 1u);
}

TEST_F(AnalyticsStartTest, ParametersOfSupportedTypesBecomeTheirBundleKindsInOrder) {
  Start();
  // Twelve parameters go in and nine come out. The unsigned, 16-bit and char values are left out
  // entirely, while the empty any and the null pointer are kept as entries without a value.
  const AnalyticsParameters parameters = {
      {"int", std::int32_t{3}},         {"real", 1.5},
      {"none", std::any()},             {"unsigned", std::uint32_t{7}},
      {"null", nullptr},                {"long", std::int64_t{5000000000}},
      {"float", 2.5f},                  {"flag", true},
      {"text", std::string("abc")},     {"literal", "lit"},
      {"short", std::int16_t{1}},       {"char", 'x'},
  };
  service_->LogEvent("level_end", parameters);

  auto events = AnalyticsCalls("logEvent");
  ASSERT_EQ(events.size(), 1u);
  const auto& sent = events[0].parameters;
  const std::vector<std::pair<std::string, Platform::NativeValue>> expected = {
      {"int", std::int32_t{3}},    {"real", 1.5},           {"none", Platform::NativeValue{}},
      {"null", Platform::NativeValue{}}, {"long", std::int64_t{5000000000}}, {"float", 2.5f},
      {"flag", true},              {"text", std::string("abc")}, {"literal", std::string("lit")},
  };
  // The comparison covers order and stored type as well as value: 2.5f must remain a float, and a
  // literal must arrive as a string.
  EXPECT_EQ(sent, expected);
}

TEST_F(AnalyticsStartTest, ALogOnceEventIsSentOnceAcrossRestarts) {
  Start();
  service_->LogEventOnce("no_tablet");
  service_->LogEventOnce("no_tablet");
  // The event's name is part of the preference key, so each event has its own mark. The mark is
  // what the second run finds.
  EXPECT_EQ(Engine::Prefs::GetInt("event_no_tablet_tracked", 0), 1);

  // The old run must be shut down before the registry, the preferences and the wrapper are reset,
  // so that the new one remembers only what was stored.
  Core::ShutDown(true);
  Core::Reset(registry_);
  Engine::Prefs::Reset();  // the store opened again, as by the next process
  Firebase::FirebaseWrapper::Reset();
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  Core::GetService<Firebase::IFirebaseService>()->LogEventOnce("no_tablet");
  Core::GetService<Firebase::IFirebaseService>()->LogEventOnce("other");

  auto events = AnalyticsCalls("logEvent");
  // Three requests for "no_tablet" over two runs and one for "other" leave two events. The second
  // proves that the new run does send events.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].arguments.at(0), Platform::NativeValue{std::string("no_tablet")});
  EXPECT_EQ(events[1].arguments.at(0), Platform::NativeValue{std::string("other")});
}

TEST_F(AnalyticsStartTest, TheAppInstanceIdIsEmptyUntilThePluginAnswers) {
  Start();
  // Callers must be ready for an empty id: it means the answer has not come yet, not that
  // something failed.
  EXPECT_EQ(service_->AppInstanceId(), "");
  ASSERT_TRUE(PumpUntil([this] { return !service_->AppInstanceId().empty(); }));
  EXPECT_EQ(service_->AppInstanceId().size(), 32u);
}

TEST_F(AnalyticsStartTest, UserIdAndPropertiesPassThrough) {
  Start();
  service_->SetUserId("player-1");
  service_->SetUserPropertyString("segment", "b");
  ASSERT_EQ(AnalyticsCalls("setUserId").size(), 1u);
  EXPECT_EQ(AnalyticsCalls("setUserId")[0].arguments, (Platform::NativeArgs{std::string("player-1")}));
  EXPECT_EQ(AnalyticsCalls("setUserProperty")[0].arguments, (Platform::NativeArgs{std::string("segment"), std::string("b")}));
}

TEST_F(AnalyticsStartTest, ATextLiteralCustomKeyStaysAText) {
  Start(ConsentStatus::Granted);
  auto crash = Core::GetService<Firebase::IFirebaseCrashlyticsService>();
  ASSERT_NE(crash, nullptr);
  // A literal is a character pointer, which C++ converts to bool more readily than to a string, so
  // careless overloads would record true instead of "desert".
  crash->SetCustomKey("map", "desert");
  crash->SetCustomKey("level", std::int32_t{4});
  crash->LogMessage("hello");

  std::vector<Platform::NativeArgs> keys;
  for (auto& record : Platform::CrashReportingPlugin::Records()) {
    if (record.call == "setCustomKey") keys.push_back(record.arguments);
  }
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (Platform::NativeArgs{std::string("map"), std::string("desert")}));
  EXPECT_EQ(keys[1], (Platform::NativeArgs{std::string("level"), std::int32_t{4}}));
}

TEST_F(AnalyticsStartTest, AWaitingStartInitialisesTheAnalyticsBridgeBeforeTheServices) {
  WriteConfig("\"remoteConfigHandlerTypeName\": \"Velmora.Firebase.FirebaseRemoteConfigHandler\", \"waitForRemoteConfig\": true");
  WriteRemote("{}");
  // Start is not used here because it requires a finished start right after Initialize, and this
  // configuration is still waiting for remote values at that point. The next two checks look at
  // that gap: the bridge is ready, the service does not exist yet.
  Core::Initialize();
  EXPECT_TRUE(Firebase::FirebaseWrapper::Firebase()->IsInitialized());
  EXPECT_EQ(Core::GetService<Firebase::IFirebaseService>(), nullptr);
  ASSERT_TRUE(PumpUntil([] { return Core::IsInitialized(); }));
  // The consent check waited for the framework, and the service's own Initialize added nothing.
  Answer(*Core::GetService<Privacy::IConsentService>(), A, ConsentStatus::Granted);
  Settle();
  // A second subscription would record the one answer twice, as true and true.
  EXPECT_EQ(ConsentCalls(), std::vector<bool>{true});
}

}  // namespace
}  // namespace Velmora::Testing
