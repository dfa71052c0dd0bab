/*
 * Drives attribution through the whole SDK: a test writes desktop settings, starts the SDK and
 * answers the analytics consent, which is what creates the provider. The answer to the conversion
 * request then arrives while frames are stepped, or the test passes it straight to the provider's
 * callback. Results are read back from the recorded attribution calls, the user properties, the
 * saved preferences, the log and two separate events, the provider's own and the facade's.
 * Settings must be in place before the consent answer, and handlers must be attached before the
 * frames in which the answer is expected.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_functions.h"
#include "engine/storage/prefs.h"
#include "sdk/ads/attribution/attribution_provider.h"
#include "sdk/ads/attribution/conversion_reporter.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::AttributionProvider;

class AttributionTest : public SdkTest {
 protected:
  AttributionProvider* Provider() const { return QKSDK::Instance()->Attribution(); }

  // Granting analytics is the step that brings the provider into being, so Provider() is checked
  // only after it. Tests that change desktop settings do so before calling this.
  void StartAttribution() {
    StartSdk();
    SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
    ASSERT_NE(Provider(), nullptr);
  }
  // The properties are a log of every set, so the last match wins: "unknown" followed by
  // "late_net" reads as "late_net". A name that was never set gives nullopt, which the tests
  // compare directly with their optional expectations.
  std::optional<std::string> Property(const std::string& name) const {
    std::optional<std::string> last;
    for (const auto& [key, value] : UserProperties()) {
      if (key == name) last = value;
    }
    return last;
  }
};

TEST_F(AttributionTest, ItStartsWithTheKeysAndTheAppInstanceIdAndSendsTheModuleVersions) {
  StartSdk();
  // The analytics plug-in answers the app-instance id on its own thread: wait until it is known.
  auto analytics = Velmora::Core::GetService<Velmora::Firebase::IFirebaseService>();
  ASSERT_TRUE(StepUntil([&] { return !analytics->AppInstanceId().empty(); }));
  // The answer comes only after the id is known, because attribution reads the id once, as it
  // starts. Denied is used here on purpose: a refusal starts attribution as well, and the customer
  // id is still sent.
  SetConsent(ConsentType::Analytics, ConsentStatus::Denied);
  const auto init = AttributionCalls("InitSdk");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(std::get<std::string>(init[0].arguments.at(1)), "attribution-app");
  // The object name passed at start is the one callbacks are addressed to, the same name a later
  // test uses with SendMessage.
  EXPECT_EQ(std::get<std::string>(init[0].arguments.at(2)), AttributionProvider::kObjectName);
  ASSERT_EQ(AttributionCalls("SetCustomerUserId").size(), 1u);
  EXPECT_EQ(std::get<std::string>(AttributionCalls("SetCustomerUserId")[0].arguments.at(0)), analytics->AppInstanceId());
  EXPECT_EQ(AttributionCalls("StartSdk").size(), 1u);
  EXPECT_EQ(AttributionCalls("StartAdRevenue").size(), 1u);
  const auto data = AttributionCalls("SetAdditionalData");
  ASSERT_EQ(data.size(), 1u);
  std::vector<std::string> entries;
  for (const auto& argument : data[0].arguments) entries.push_back(std::get<std::string>(argument));
  // Both the order and the exact text of the four entries count. The last is built from the
  // mediation plug-in's own constant, so it follows a change of that version, while the other
  // three are literals that must be edited along with the versions they state.
  EXPECT_EQ(entries, (std::vector<std::string>{"qksdk=1.45.1 IS", "cp=1.5.14.0,2.0.5.0", "ads=0.1.6.0",
                                               std::string("med=") + Platform::DesktopMediationSdk::kPluginVersion}));
}

TEST_F(AttributionTest, AnAppInstanceIdUnknownAtTheStartIsNotAppliedLater) {
  StartSdk();
  auto analytics = Velmora::Core::GetService<Velmora::Firebase::IFirebaseService>();
  // The plug-in's answer is in; the id is then taken back to stand for one that has not come yet.
  ASSERT_TRUE(StepUntil([&] { return !analytics->AppInstanceId().empty(); }));
  // An empty id counts as unknown, so the start that follows makes no SetCustomerUserId call.
  // Setting the id afterwards and stepping five frames shows that nothing watches for it.
  analytics->SetAppInstanceId("");
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  analytics->SetAppInstanceId("arrived-later");
  Step(5);
  EXPECT_TRUE(AttributionCalls("SetCustomerUserId").empty());
}

TEST_F(AttributionTest, EveryFrameworkStartSendsTheAdditionalDataAgain) {
  StartAttribution();
  ASSERT_EQ(AttributionCalls("SetAdditionalData").size(), 1u);
  // No frame is stepped between the raise and the count, so the resend has to happen inside the
  // raise itself. The first of the two calls belongs to the attribution start.
  Velmora::Core::InitializationSucceeded().Raise();
  EXPECT_EQ(AttributionCalls("SetAdditionalData").size(), 2u);
}

// What the conversion data makes of the "ad_network" property and the saved ad source.
struct ConversionCase {
  // A nullopt in either optional means the property must never have been set, which differs from
  // being set to an empty text. For adNetwork it also means that no ad source may be saved.
  const char* name;
  const char* data;
  std::optional<std::string> adNetwork;
  std::optional<std::string> campaign;
};
// GoogleTest finds this overload by its name and prints the case name in failure messages instead
// of the bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class ConversionDataTest : public AttributionTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionDataTest, TheStatusAndSourceBecomeTheAdNetworkAndTheSavedSource) {
  const ConversionCase& c = GetParam();
  Platform::DesktopSettings::SetForTests("attribution.conversionData", nlohmann::json::parse(c.data));
  StartAttribution();
  std::vector<nlohmann::json> raised;
  // The delegate is kept in a variable so that the same one can be removed again. The facade's
  // event is static and outlives the test, while the lambda refers to a local vector, so leaving
  // it attached would let a later raise write to a dead object.
  Engine::Delegate<void(const nlohmann::json&)> handler = [&](const nlohmann::json& data) { raised.push_back(data); };
  QKSDK::ReceivedConversionData += handler;
  ASSERT_TRUE(StepUntil([this] { return Provider()->HasConversionData(); }));
  QKSDK::ReceivedConversionData -= handler;
  EXPECT_EQ(Property("ad_network"), c.adNetwork);
  EXPECT_EQ(Property("campaign"), c.campaign);
  if (c.adNetwork) {
    // The fallback "none" is not an expected value of any case, so a key that was never saved
    // fails the comparison instead of passing by chance.
    EXPECT_EQ(Engine::Prefs::GetString(AttributionProvider::kAdSourceKey, "none"), *c.adNetwork);
  } else {
    EXPECT_FALSE(Engine::Prefs::HasKey(AttributionProvider::kAdSourceKey));
  }
  // The facade raises once per answer and hands on the JSON as received, even in the cases where
  // no network could be derived from it.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], nlohmann::json::parse(c.data));
}

// Only the exact text "Non-organic" lets media_source through: "video_net" is used in the first
// case, but "non-organic" with the same source gives "organic". A paid status without a source
// also falls back to "organic". With the status absent or null the network is left unset, yet the
// campaign is handled independently, so "autumn" still arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionDataTest,
    ::testing::Values(
        ConversionCase{"paid", R"({"af_status": "Non-organic", "media_source": "video_net", "campaign": "spring"})", "video_net", "spring"},
        ConversionCase{"paidWithoutSource", R"({"af_status": "Non-organic"})", "organic", std::nullopt},
        ConversionCase{"otherLetterCase", R"({"af_status": "non-organic", "media_source": "video_net"})", "organic", std::nullopt},
        ConversionCase{"organic", R"({"af_status": "Organic"})", "organic", std::nullopt},
        ConversionCase{"noStatus", R"({"media_source": "video_net", "campaign": "autumn"})", std::nullopt, "autumn"},
        ConversionCase{"nullStatus", R"({"af_status": null, "media_source": "video_net"})", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributionTest, AFailureMakesTheNetworkUnknownAndRaisesNothingOnTheFacade) {
  Platform::DesktopSettings::SetForTests("attribution.conversionFailure", "the network is down");
  StartAttribution();
  int raised = 0;
  Engine::Delegate<void(const nlohmann::json&)> handler = [&](const nlohmann::json&) { ++raised; };
  QKSDK::ReceivedConversionData += handler;
  int providerRaises = 0;
  auto connection = Provider()->ReceivedConversionData.Connect([&] { ++providerRaises; });
  ASSERT_TRUE(StepUntil([this] { return Provider()->HasConversionData(); }));
  QKSDK::ReceivedConversionData -= handler;
  EXPECT_EQ(Property("ad_network"), "unknown");
  // HasConversionData means that the wait is over, not that data exists: after a failure it is
  // true while ConversionData is empty. Check the optional before reading it. The "unknown" goes
  // to the user property only and is never saved as the ad source.
  EXPECT_FALSE(Provider()->ConversionData().has_value());
  EXPECT_FALSE(Engine::Prefs::HasKey(AttributionProvider::kAdSourceKey));
  // The provider's event reports the end of the wait whatever the outcome, whereas the facade's
  // event is kept for real data, hence one raise against none.
  EXPECT_EQ(providerRaises, 1);
  EXPECT_EQ(raised, 0);
}

TEST_F(AttributionTest, WithoutAnAnswerTheTimeOutComesAfterTenSecondsAndALateAnswerStillCounts) {
  Platform::DesktopSettings::SetForTests("attribution.conversionDelaySeconds", "never");
  StartAttribution();
  int raised = 0;
  Engine::Delegate<void(const nlohmann::json&)> handler = [&](const nlohmann::json&) { ++raised; };
  QKSDK::ReceivedConversionData += handler;
  // The two steps straddle the limit: 9.9 s is still waiting, and 9.9 + 0.2 = 10.1 s is past it.
  // The "never" setting keeps the answer back, so only the time-out can end the wait.
  StepSeconds(9.9);
  EXPECT_FALSE(Provider()->HasConversionData());
  StepSeconds(0.2);
  EXPECT_TRUE(Provider()->HasConversionData());
  EXPECT_EQ(Property("ad_network"), "unknown");
  EXPECT_EQ(raised, 0);

  // The attribution SDK answers after all.
  Provider()->onConversionDataSuccess(R"({"af_status": "Non-organic", "media_source": "late_net"})");
  QKSDK::ReceivedConversionData -= handler;
  // The time-out is not final: the late answer replaces "unknown", saves its source and gives the
  // facade its first raise.
  EXPECT_EQ(Property("ad_network"), "late_net");
  EXPECT_EQ(Engine::Prefs::GetString(AttributionProvider::kAdSourceKey, ""), "late_net");
  EXPECT_EQ(raised, 1);
}

TEST_F(AttributionTest, AnUnreadableAnswerKeepsThePreviousDataWarnsAndStillCounts) {
  Platform::DesktopSettings::SetForTests("attribution.conversionDelaySeconds", "never");
  StartAttribution();
  Provider()->onConversionDataSuccess(R"({"af_status": "Organic"})");
  int raises = 0;
  // Connected after the first, readable answer, so the count of one belongs to the unreadable text
  // alone. That text must not throw out of the callback or clear the organic data stored before
  // it.
  auto connection = Provider()->ReceivedConversionData.Connect([&] { ++raises; });
  Provider()->onConversionDataSuccess("{not json");
  EXPECT_EQ(raises, 1);
  ASSERT_TRUE(Provider()->ConversionData().has_value());
  EXPECT_EQ((*Provider()->ConversionData())["af_status"], "Organic");
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, std::string(AttributionProvider::kUnreadableMessage)));
}

TEST_F(AttributionTest, TheOtherCallbacksOnlyLogWhatTheyReceived) {
  StartAttribution();
  // Sent by object name and method name, the way a native plug-in reaches a scene object, so the
  // test also depends on the provider's object carrying kObjectName.
  Engine::SendMessage(AttributionProvider::kObjectName, "onAppOpenAttribution", "deep=link");
  Step();
  EXPECT_TRUE(Logged(Engine::LogKind::Info, "AttributionProvider :: onAppOpenAttribution :: deep=link"));
}

TEST_F(AttributionTest, TheConversionReportersChangeNothing) {
  StartAttribution();
  std::vector<std::int32_t> values;
  Engine::Delegate<void(std::int32_t)> handler = [&](std::int32_t value) { values.push_back(value); };
  Tallwick::Zestplay::ConversionReporter::ConversionValueUpdate += handler;
  Tallwick::Zestplay::ConversionReporter::Instance()->UpdateConversionValue(12.5f);
  // A second reporter made directly, because Instance() holds just the one chosen at start. The
  // event is static and shared, so one handler observes both, and it must be removed before the
  // local vector goes away.
  Tallwick::Zestplay::MidCoreConversionReporter midCore;
  midCore.UpdateConversionValue(3.0f);
  Tallwick::Zestplay::ConversionReporter::ConversionValueUpdate -= handler;
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace SdkTesting
