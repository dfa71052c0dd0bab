/*
 * Checks where the SDK's settings come from and how they steer its start. A case puts a property
 * list, and in some a remote JSON text, in place before StartSdk, then reads values through the
 * facade's static getters or steps frames until InitializationComplete. Waits are measured in the
 * engine's unscaled time, which moves by 0.05 seconds a step, so their upper bounds leave a few
 * frames of slack. A test that starts the SDK several times has to call ForgetSdk and build a new
 * World for each run.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/app_paths.h"

#include "platform/desktop/desktop_attribution_sdk.h"
#include "sdk/ads/local_parameters.h"
#include "sdk/ads/utils/invariant_number.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

class ParametersTest : public SdkTest {};

// The getter returns text whatever the element's type: booleans come back capitalised and a list
// becomes JSON.
TEST_F(ParametersTest, LocalValuesReadInTheirTextForm) {
  WriteParameters({{"aText", Text("value")}, {"aTrue", "<true/>"}, {"aFalse", "<false/>"}, {"aWhole", "<integer>-42</integer>"},
                   {"aReal", "<real>6.5</real>"}, {"aList", "<array><string>x</string></array>"}});
  StartSdk();
  EXPECT_EQ(QKSDK::GetLocalParameter("aText"), "value");
  EXPECT_EQ(QKSDK::GetLocalParameter("aTrue"), "True");
  EXPECT_EQ(QKSDK::GetLocalParameter("aFalse"), "False");
  EXPECT_EQ(QKSDK::GetLocalParameter("aWhole"), "-42");
  EXPECT_EQ(QKSDK::GetLocalParameter("aReal"), "6.5");
  EXPECT_EQ(QKSDK::GetLocalParameter("aList"), R"(["x"])");
  EXPECT_EQ(QKSDK::GetLocalParameter("absent"), "");
  EXPECT_EQ(QKSDK::GetAppId(), "com.tests.app");
}

TEST_F(ParametersTest, AResourceThatGivesNoDictionaryLeavesEveryLocalParameterEmpty) {
  struct Case {
    const char* name;
    std::string root;
    bool writeFile;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"an array at the root", "<array><string>appId</string></array>", true, "not a dictionary"},
      {"not a property list", "", true, "not an XML property list"},
      {"no file", "", false, "is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The facade and the vendor SDKs keep static state, so each pass has to wipe what the last one
    // left.
    ForgetSdk();
    logs_.Clear();
    Engine::World run;
    const auto file = root_ / "resources" / "Android" / "AndroidConfiguration.plist";
    // The fixture's constructor has already written a valid list; the case without a file needs it
    // gone.
    std::filesystem::remove(file);
    // An empty override would make WriteParameters write its normal dictionary, so the empty root
    // is kept for the plain-text case below.
    if (c.writeFile && !c.root.empty()) WriteParameters({}, c.root);
    if (c.writeFile && c.root.empty()) std::ofstream(file) << "appId=com.tests.app";
    StartSdk();
    EXPECT_FALSE(QKSDK::Instance()->HasConfiguration());
    EXPECT_EQ(QKSDK::GetLocalParameter("appId"), "");
    EXPECT_TRUE(Logged(Engine::LogKind::Error, c.error));
    run.Shutdown();
  }
}

TEST_F(ParametersTest, TheRemoteValueWinsUnlessItIsEmpty) {
  WriteParameters({{"both", Text("local")}, {"emptyRemotely", Text("local")}, {"localOnly", Text("local")}});
  WriteRemote(R"({"both": "remote", "emptyRemotely": "", "remoteOnly": "remote"})");
  StartSdk();
  EXPECT_EQ(QKSDK::GetRemoteParameter("both"), "") << "nothing remote before the first load";
  EXPECT_EQ(QKSDK::GetParameter("both"), "local");
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
  EXPECT_EQ(QKSDK::GetParameter("both"), "remote");
  // An empty remote text counts as no answer, so the local value shows through.
  EXPECT_EQ(QKSDK::GetParameter("emptyRemotely"), "local");
  EXPECT_EQ(QKSDK::GetParameter("localOnly"), "local");
  EXPECT_EQ(QKSDK::GetParameter("remoteOnly"), "remote");
  // The remote getter itself does not fall back; the merging is GetParameter's.
  EXPECT_EQ(QKSDK::GetRemoteParameter("localOnly"), "");
}

// The wait of the first session before the ad network starts, when "wait_for_deeplink" asks for it.
TEST_F(ParametersTest, TheFirstSessionWaitTakesTheRightlySpeltKeyFirstAndSixSecondsOtherwise) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> entries;
    // Expected wait in seconds; a value above 100 marks a case that checks the number parser
    // alone.
    double seconds;
  };
  const std::vector<Case> cases = {
      {"deeplink", {{"deeplink_wait_time", "<real>2</real>"}}, 2.0},
      {"the old spelling alone", {{"deepling_wait_time", Text("3")}}, 3.0},
      {"both", {{"deeplink_wait_time", Text("1")}, {"deepling_wait_time", Text("4")}}, 1.0},
      {"unreadable", {{"deeplink_wait_time", Text("abc")}}, 6.0},
      {"neither", {}, 6.0},
      {"thousands", {{"deeplink_wait_time", Text("1,000.5")}}, 1000.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At 0.05 seconds a frame, 1000.5 seconds would take 20010 frames, far past the 400 that
    // StepUntil allows.
    if (c.seconds > 100) {
      EXPECT_EQ(Tallwick::Zestplay::Utils::ParseReal("1,000.5"), 1000.5);
      continue;
    }
    auto entries = c.entries;
    entries["wait_for_deeplink"] = Text("TRUE");
    WriteParameters(entries);
    ForgetSdk();
    // With the key gone the start counts as a first session, whatever an earlier pass stored.
    Engine::Prefs::DeleteKey(QKSDK::kFirstSessionKey);
    Engine::World run;
    StartSdk();
    SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
    const double from = Engine::Time::UnscaledTime();
    ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }));
    const double waited = Engine::Time::UnscaledTime() - from;
    EXPECT_GE(waited, c.seconds);
    // Four frames of slack: with both spellings set, 1 second wins over 4 and the wait must end
    // before 1.2.
    EXPECT_LT(waited, c.seconds + 0.2);
    run.Shutdown();
  }
}

TEST_F(ParametersTest, OutsideTheFirstSessionTheNetworkStillWaitsForTheConversionData) {
  Engine::Prefs::SetInt(QKSDK::kFirstSessionKey, 0);
  WriteParameters({{"wait_for_deeplink", Text("TRUE")}});
  // Holds the conversion data back, so the time-out is what ends the wait.
  Platform::DesktopSettings::SetForTests("attribution.conversionDelaySeconds", "never");
  StartSdk();
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  const double from = Engine::Time::UnscaledTime();
  ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }, 400));
  const double waited = Engine::Time::UnscaledTime() - from;
  EXPECT_GE(waited, 10.0) << "the attribution time-out";
  EXPECT_LT(waited, 10.3);
}

TEST_F(ParametersTest, TheCredentialsComeFromTheirSettingsWithTheShippedValuesAsDefaultAndAreNeverLogged) {
  StartSdk();
  EXPECT_EQ(QKSDK::GetLocalParameter("Attribution_devKey"), "dev-key-secret-1234");
  EXPECT_EQ(QKSDK::GetLocalParameter("Mediation_id"), "mediation-key-5678");
  // The SDK is already running here: the getter must pick up a changed setting on its next read.
  Platform::DesktopSettings::SetForTests(std::string(QKSDK::kDevKeySetting), "dev-key-from-setting");
  Platform::DesktopSettings::SetForTests(std::string(QKSDK::kAppKeySetting), "app-key-from-setting");
  EXPECT_EQ(QKSDK::GetLocalParameter("Attribution_devKey"), "dev-key-from-setting");
  EXPECT_EQ(QKSDK::GetLocalParameter("Mediation_id"), "app-key-from-setting");

  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  ASSERT_TRUE(StepUntil([] { return !MediationCalls("Init").empty(); }));
  Platform::FlushDesktopPlugins();
  for (const auto& entry : logs_.Entries()) {
    // Both new keys end in this text, so one search covers the two.
    EXPECT_EQ(entry.message.find("key-from-setting"), std::string::npos) << entry.message;
  }
  // The stand-ins keep records in the data folder: the keys appear there masked.
  for (const char* file : {"attribution.jsonl", "mediation.jsonl"}) {
    std::ifstream in(Engine::AppPaths::PersistentDataPath() / file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or empty file would pass the search below without proving anything.
    EXPECT_FALSE(text.empty()) << file;
    EXPECT_EQ(text.find("key-from-setting"), std::string::npos) << file;
  }
  EXPECT_EQ(std::get<std::string>(AttributionCalls("InitSdk").at(0).arguments.at(0)).substr(0, 4), "dev-");
}

TEST_F(ParametersTest, AMissingRequiredKeyIsReportedOnceAndTheStartGoesOn) {
  // The override replaces the whole dictionary, leaving appId as the sole key.
  WriteParameters({}, "<dict><key>appId</key><string>x</string></dict>");
  StartSdk();
  SetConsent(ConsentType::Analytics, ConsentStatus::Denied);
  ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }));
  // A changed answer after the start is another chance for the report to repeat; each count must
  // stay at one.
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  Step();
  for (const char* key : {"Social_appId", "Attribution_appId", "Attribution_devKey"}) {
    EXPECT_EQ(LoggedCount(std::string(QKSDK::kMissingParameterMessage) + key), 1u) << key;
  }
}

}  // namespace
}  // namespace SdkTesting
