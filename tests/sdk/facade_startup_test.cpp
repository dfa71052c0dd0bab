/*
 * Checks what the SDK facade creates and in which order. Starting it makes one persistent object
 * with its mechanisms as children; the first analytics answer then adds attribution at once and
 * the ad network at the end of the frame, or after the first remote fetch if the local parameters
 * ask for that. The tests follow this through child objects, recorded plug-in calls, facade events
 * and the log. Local parameters are written before the start, and tests that need a second run
 * shut the world down and forget the SDK first.
 */
#include <gtest/gtest.h>

#include "engine/scene/application.h"
#include "engine/scene/scene_functions.h"
#include "engine/storage/prefs.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "sdk/ads/attribution/attribution_provider.h"
#include "sdk/ads/attribution/conversion_reporter.h"
#include "sdk/ads/mechanisms/banner_mechanism.h"
#include "sdk/ads/providers/mediation_ads_provider.h"
#include "sdk/ads/qk_core_modules.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::AttributionProvider;
using Tallwick::Zestplay::ConversionReporter;
using Tallwick::Zestplay::MediationAdsProvider;

class FacadeStartupTest : public SdkTest {};

TEST_F(FacadeStartupTest, TheFacadeIsOnePersistentObjectWithItsChildrenMadeAtStart) {
  StartSdk();
  QKSDK* sdk = QKSDK::Instance();
  EXPECT_EQ(sdk->GameObject().Name(), "QKSDK");
  for (const char* child : {"InterstitialMechanism", "RewardedMechanism", "WhitelistMechanism", "DeviceRegionMechanism",
                            "AnalyticsTracker", "BannerMechanism"}) {
    Engine::SceneObject* object = Child(child);
    ASSERT_NE(object, nullptr) << child;
    // Compared by address, so each child must hang directly under the facade and not under another
    // child.
    EXPECT_EQ(object->Transform().Parent(), &sdk->GameObject().Transform()) << child;
  }
  QKSDK::StartQKSDK();
  EXPECT_EQ(QKSDK::Instance(), sdk) << "a second start makes nothing new";
  int facades = 0;
  // Each comparison adds 0 or 1, so the sum is the number of loaded objects with that name. It
  // would reveal a duplicate that Instance() alone does not show.
  Engine::ForEachLoadedObject(true, [&](Engine::SceneObject& object) { facades += object.Name() == "QKSDK"; });
  EXPECT_EQ(facades, 1);
}

TEST_F(FacadeStartupTest, AnUnansweredAnalyticsConsentStartsNeitherAttributionNorTheAdNetwork) {
  StartSdk();
  // Five frames are more than a start needs, since after an answer the network begins at the end
  // of the same frame.
  Step(5);
  EXPECT_EQ(Child(AttributionProvider::kObjectName), nullptr);
  EXPECT_EQ(Child(MediationAdsProvider::kTypeName), nullptr);
  EXPECT_FALSE(QKSDK::InitializationComplete());
  EXPECT_TRUE(AttributionCalls("InitSdk").empty());
}

// Denied and granted alike start attribution and then the ad network; only a granted answer hands
// the attribution identifier to the network as its user id.
class ConsentAnswerTest : public SdkTest, public ::testing::WithParamInterface<ConsentStatus> {};

TEST_P(ConsentAnswerTest, TheFirstAnalyticsAnswerStartsAttributionThenTheAdNetwork) {
  StartSdk();
  // Attached before the answer, so that the zero read right after it proves the delay and is not a
  // missed event.
  EventCounter started(QKSDK::InitializationStartEvent);
  SetConsent(ConsentType::Analytics, GetParam());
  ASSERT_NE(Child(AttributionProvider::kObjectName), nullptr) << "attribution starts in the same check";
  EXPECT_EQ(started(), 0) << "the ad network waits for the end of the frame";
  ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }));
  EXPECT_EQ(started(), 1);
  ASSERT_NE(Child(MediationAdsProvider::kTypeName), nullptr);
  ASSERT_NE(Child("AdImpressionTracker"), nullptr);
  ASSERT_EQ(MediationCalls("Init").size(), 1u);
  // A copy of the calls so far. The user id sent after a later grant does not appear in it, so the
  // check below is about the first answer only.
  const auto userIds = MediationCalls("SetUserId");
  if (GetParam() == ConsentStatus::Granted) {
    ASSERT_EQ(userIds.size(), 1u);
    EXPECT_EQ(std::get<std::string>(userIds[0].arguments.at(0)),
              Platform::DesktopAttributionSdk::Instance().GetDeviceId());
  } else {
    EXPECT_TRUE(userIds.empty()) << "the identifier stays with attribution while analytics is denied";
  }

  // Later answers start nothing again.
  SetConsent(ConsentType::Analytics, GetParam() == ConsentStatus::Granted ? ConsentStatus::Denied : ConsentStatus::Granted);
  SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
  Step(5);
  EXPECT_EQ(started(), 1);
  EXPECT_EQ(MediationCalls("Init").size(), 1u);
  EXPECT_EQ(AttributionCalls("InitSdk").size(), 1u);
  int providers = 0;
  Engine::ForEachLoadedObject(true, [&](Engine::SceneObject& object) { providers += object.Name() == MediationAdsProvider::kTypeName; });
  EXPECT_EQ(providers, 1);
  // Both runs end at one call: granted first, it was sent at the start and the denial adds none;
  // denied first, it is sent on the later grant.
  EXPECT_EQ(MediationCalls("SetUserId").size(), 1u) << "granted later, the user id follows once";
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentAnswerTest, ::testing::Values(ConsentStatus::Denied, ConsentStatus::Granted));

TEST_F(FacadeStartupTest, TheNetworksConsentFlagFollowsThePrivacyPolicyAnswerAtItsStart) {
  StartSdk();
  // Privacy is answered before analytics because the network reads it when it starts, and the
  // analytics answer is what triggers that start.
  SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Denied);
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }));
  ASSERT_EQ(MediationCalls("SetConsent").size(), 1u);
  EXPECT_FALSE(std::get<bool>(MediationCalls("SetConsent")[0].arguments.at(0)));
  const auto metadata = MediationCalls("SetMetaData");
  ASSERT_EQ(metadata.size(), 1u);
  EXPECT_EQ(std::get<std::string>(metadata[0].arguments.at(0)), "do_not_sell");
  // The inverse of the consent flag, and passed as text: consent false goes with do_not_sell
  // "true".
  EXPECT_EQ(std::get<std::string>(metadata[0].arguments.at(1)), "true");
  EXPECT_TRUE(MediationCalls("SetAudienceDataProcessingOptions").empty());
}

TEST_F(FacadeStartupTest, WithInitializeAfterRemoteConfigTheNetworkWaitsForTheFirstFetchResult) {
  WriteParameters({{"initialize_after_remote_config", Text("TRUE")}});
  // Unreadable remote values make the fetch fail, yet the network must still start. If only a
  // success ended the wait, a player without usable remote values would never get ads.
  WriteRemote("not json");  // the first fetch fails
  StartSdk();
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  // The facade asked for the fetch itself; its failure is a result too.
  ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }));
  EXPECT_NE(Child(MediationAdsProvider::kTypeName), nullptr);
}

TEST_F(FacadeStartupTest, ASwitchOfTheLocalParametersCountsOnlyWhenExactlyTRUE) {
  // Lower-case "true" leaves both switches off, unlike QK_MidCore further down, which ignores
  // letter case. One frame is then enough for the network, and interstitials load unasked.
  WriteParameters({{"initialize_after_remote_config", Text("true")}, {"manual_interstitial_caching", Text("true")}});
  StartSdk();
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  // No wait for a fetch: the network starts at the end of this frame, and caches interstitials.
  Step(1);
  EXPECT_TRUE(QKSDK::InitializationComplete());
  ASSERT_TRUE(StepUntil([] { return !MediationCalls("LoadInterstitial").empty(); }));
}

TEST_F(FacadeStartupTest, ManualCachingLeavesInterstitialsUnloadedUntilAsked) {
  WriteParameters({{"manual_interstitial_caching", Text("TRUE")}});
  StartAds();
  // The network is already running here, so ten frames without a load are due to the switch. The
  // load comes inside StartCachingInterstitial itself, with no frame in between.
  Step(10);
  EXPECT_TRUE(MediationCalls("LoadInterstitial").empty());
  QKSDK::StartCachingInterstitial();
  EXPECT_EQ(MediationCalls("LoadInterstitial").size(), 1u);
}

TEST_F(FacadeStartupTest, TheFirstStartIsTheFirstSessionAndSavesThatAtOnce) {
  StartSdk();
  EXPECT_TRUE(QKSDK::Instance()->IsFirstSession());
  // The fallback 1 differs from the expected 0, so the check fails if nothing was saved. Saving at
  // once means that a run ended early still counts as the first session.
  EXPECT_EQ(Engine::Prefs::GetInt("QKSDK_FIRST_SESSION", 1), 0);
  // The next run of the program.
  world_.Shutdown();
  // Forgetting the SDK drops the facade but not the preferences, so the new facade finds the saved
  // 0, as a real second launch would.
  ForgetSdk();
  Engine::World next;
  QKSDK::StartQKSDK();
  ASSERT_NE(QKSDK::Instance(), nullptr);
  EXPECT_FALSE(QKSDK::Instance()->IsFirstSession());
  next.Shutdown();
}

TEST_F(FacadeStartupTest, TheFrameworkReadyStepSetsTheCrashKeysInTableOrderAndAsksForAFetch) {
  StartSdk();
  // Pending crash-reporting calls are carried out first, so that the records read below are
  // complete.
  Platform::CrashReportingPlugin::Flush();
  std::vector<std::pair<std::string, std::string>> keys;
  for (const auto& record : Platform::CrashReportingPlugin::Records()) {
    if (record.call != "setCustomKey") continue;
    keys.emplace_back(std::get<std::string>(record.arguments.at(0)), std::get<std::string>(record.arguments.at(1)));
  }
  const auto& modules = Tallwick::Zestplay::QKCoreModules::GetModules();
  // One key more than there are modules, because the SDK version comes first. Module i is
  // therefore found at key i + 1, and the application identifier, checked as the last key, has to
  // be the last row of the module table.
  ASSERT_EQ(keys.size(), modules.size() + 1);
  EXPECT_EQ(keys[0], (std::pair<std::string, std::string>{"QKSDK Version", "1.45.1"}));
  for (std::size_t i = 0; i < modules.size(); ++i) EXPECT_EQ(keys[i + 1], modules[i]);
  EXPECT_EQ(keys.back(), (std::pair<std::string, std::string>{"Application Identifier", "com.tallwick.ropeduel"}));
  // The remote configuration initialises on its plug-in's answer; the fetch follows it.
  EXPECT_TRUE(StepUntil([this] { return Logged(Engine::LogKind::Info, "QKSDK :: FetchRemoteConfig"); }));
  EXPECT_TRUE(Logged(Engine::LogKind::Info, "QKSDK :: OnFirebaseRemoteConfigInitializedSuccessfulEvent"));
}

TEST_F(FacadeStartupTest, TheMidCoreReporterIsChosenByAnUpperCasedComparison) {
  struct Case {
    std::string value;
    bool midCore;
  };
  // Text entries and boolean elements are both accepted. "true" and "TRUE" become the same once
  // upper-cased, while "yes" is not a form of true and leaves the ordinary reporter in place.
  for (const Case& c : std::vector<Case>{{Text("true"), true}, {"<true/>", true}, {Text("TRUE"), true}, {Text("yes"), false}, {"<false/>", false}}) {
    SCOPED_TRACE(c.value);
    WriteParameters({{"QK_MidCore", c.value}});
    ForgetSdk();
    Engine::World run;
    StartSdk();
    ASSERT_NE(ConversionReporter::Instance(), nullptr);
    // The cast gives null for the ordinary reporter, so comparing it with null turns the type of
    // the chosen object into a bool.
    EXPECT_EQ(dynamic_cast<Tallwick::Zestplay::MidCoreConversionReporter*>(ConversionReporter::Instance()) != nullptr, c.midCore);
    run.Shutdown();
  }
}

TEST_F(FacadeStartupTest, PauseAndResumeRaiseBackFromBackgroundOnlyOnTheWayBack) {
  StartSdk();
  EventCounter back(QKSDK::BackFromBackgroundEvent);
  // A resume without a pause before it must stay silent. The single raise at the end then belongs
  // to the full pause and resume.
  Engine::Application::SetPaused(false);
  Step();
  EXPECT_EQ(back(), 0);
  Engine::Application::SetPaused(true);
  Step();
  Engine::Application::SetPaused(false);
  Step();
  EXPECT_EQ(back(), 1);
}

}  // namespace
}  // namespace SdkTesting
