/*
 * Exercises the advertising identifier service: sharing one native request, mapping the limit
 * switch to a consent status, announcing changes, timing out and shutting down. An answer from the
 * plug-in completes the waiting tasks, updates the cached status and raises an event if that
 * status changed. Tests that need exact timing swap the desktop plug-in for SilentPlugin in the
 * global class table. The others let the desktop plug-in answer while the fixture settles.
 */
#include <gtest/gtest.h>

#include "platform/desktop/advertising_id_plugin.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"
#include "tests/framework/privacy/privacy_fixture.h"

namespace Velmora::Testing {
namespace {

using Privacy::AdvertisingIdInfo;
using Privacy::ConsentStatus;

class AdvertisingIdServiceTest : public PrivacyTest {
 protected:
  // Leaves out the consent node, because a configured consent service fetches the identifier at
  // start-up and the cached status would no longer begin as Unknown. The three-second limit is
  // what the time-out tests count against.
  void StartWithoutConsent() { Start("", "\"advertising_id\": {\"requestTimeoutSeconds\": 3}"); }

  std::vector<ConsentStatus> raised;
  // Needs a started framework, since it subscribes on the live service; changes from before the
  // call are not recorded.
  void RecordIdentifier() { AdvertisingId()->ConsentStatusChanged() += [this](ConsentStatus s) { raised.push_back(s); }; }
};

struct SwitchCase {
  const char* name;
  bool limitAdTracking;
  ConsentStatus status;
};
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SwitchMappingTest : public AdvertisingIdServiceTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchMappingTest, ThreeCallersShareOneRequestAndTheSwitchBecomesTheStatus) {
  Platform::DesktopSettings::SetForTests("advertisingId.limitAdTracking", GetParam().limitAdTracking);
  StartWithoutConsent();
  RecordIdentifier();
  // Drops the start-up lines so that the fetch count below covers only the three calls.
  logs_.Clear();
  auto first = AdvertisingId()->GetAdvertisingIdInfoAsync();
  auto second = AdvertisingId()->GetAdvertisingIdInfoAsync();
  auto third = AdvertisingId()->GetAdvertisingIdInfoAsync();
  // Asking alone does not touch the cache; it changes when the answer arrives.
  EXPECT_EQ(AdvertisingId()->GetCachedConsentStatus(), ConsentStatus::Unknown);
  Settle();

  ASSERT_TRUE(first.IsDone() && second.IsDone() && third.IsDone());
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(first.Result(), third.Result());
  EXPECT_TRUE(first.Result().IsSupported);
  EXPECT_EQ(first.Result().ConsentStatus, GetParam().status);
  EXPECT_EQ(first.Result().Id.size(), 36u);
  EXPECT_EQ(AdvertisingId()->GetCachedConsentStatus(), GetParam().status);
  // Three waiters still give one event, because the status changes once, from Unknown to the
  // mapped value.
  EXPECT_EQ(raised, std::vector<ConsentStatus>{GetParam().status});
  // One native request: one fetch line, and the identifier never appears in the clear.
  std::size_t fetches = 0;
  for (const auto& entry : logs_.Entries()) {
    if (entry.message.find("::FetchAdvertisingIdInfo") != std::string::npos) ++fetches;
    EXPECT_EQ(entry.message.find(first.Result().Id), std::string::npos) << entry.message;
  }
  EXPECT_EQ(fetches, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchMappingTest,
                         ::testing::Values(SwitchCase{"LimitOn", true, ConsentStatus::Denied},
                                           SwitchCase{"LimitOff", false, ConsentStatus::Granted}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisingIdServiceTest, OnlyAChangedSwitchIsAnnouncedAndReachesTheConsentService) {
  Start(R"({"consentTypeViewConfigurations": [], "consentStatusDataTypeName": "Velmora.Consent.PreferencesConsentStatusData"})");
  std::vector<std::pair<Privacy::ConsentType, ConsentStatus>> consentChanges;
  Core::GetService<Privacy::IConsentService>()->ConsentStatusChanged() +=
      [&](Privacy::ConsentType type, ConsentStatus status) { consentChanges.push_back({type, status}); };
  ASSERT_EQ(Core::GetService<Privacy::IConsentService>()->GetConsentStatus(Privacy::ConsentType::AdvertisingIdentifier),
            ConsentStatus::Granted);  // from the fetch the consent service waited for at start-up
  // Subscribed after start-up, so the first Granted is not in the list and an empty list means
  // that nothing changed since.
  RecordIdentifier();

  AdvertisingId()->GetAdvertisingIdInfoAsync();  // switch unchanged since then
  Settle();
  EXPECT_TRUE(raised.empty());
  // Setting the switch announces nothing by itself; the next fetch notices it, and the change then
  // passes through both services.
  Platform::DesktopSettings::SetForTests("advertisingId.limitAdTracking", true);
  AdvertisingId()->GetAdvertisingIdInfoAsync();
  Settle();

  EXPECT_EQ(raised, std::vector<ConsentStatus>{ConsentStatus::Denied});
  ASSERT_EQ(consentChanges.size(), 1u);
  EXPECT_EQ(consentChanges[0], std::make_pair(Privacy::ConsentType::AdvertisingIdentifier, ConsentStatus::Denied));
}

// A plug-in that takes requests and answers only when the test says so. It stands in for the
// desktop plug-in only while it lives: the class table is global and its methods capture this.
struct SilentPlugin {
  // In order of arrival, so an index is the number of the request, counted from zero.
  std::vector<Platform::NativeListenerHandle> listeners;
  SilentPlugin() = default;
  // Copying is ruled out because the registered function holds this object's address.
  SilentPlugin(const SilentPlugin&) = delete;
  SilentPlugin& operator=(const SilentPlugin&) = delete;
  // Registering the desktop plug-in again under the same class name replaces the function that
  // captured this object, before the object is gone.
  ~SilentPlugin() { Platform::AdvertisingIdPlugin::Register(); }
  void Install() {
    Platform::NativeClass::Register({.name = Platform::AdvertisingIdPlugin::kClassName,
                                     .statics = {{"fetchAdvertisingIdInfo", [this](const Platform::NativeArgs& args) {
                                                    // Only stores the listener and returns an empty
                                                    // value, which leaves the service waiting until
                                                    // Answer is called.
                                                    listeners.push_back(Platform::NativeListenerHandle::Require(
                                                        args.at(0), Platform::AdvertisingIdPlugin::kListenerInterface,
                                                        "fetchAdvertisingIdInfo"));
                                                    return Platform::NativeValue{};
                                                  }}}});
  }
  // The request must already have been made, since at() throws for an index that is not there.
  void Answer(std::size_t request, bool limited, std::string id) {
    listeners.at(request).Post("AdvertisingIdInfoReceived", {limited, std::move(id), std::string()});
  }
};

TEST_F(AdvertisingIdServiceTest, AnUnansweredRequestTimesOutWithTheCachedStatusAndALateAnswerStillCounts) {
  SilentPlugin plugin;
  plugin.Install();
  StartWithoutConsent();
  RecordIdentifier();
  auto waiting = AdvertisingId()->GetAdvertisingIdInfoAsync();

  // 100 frames of 0.02 seconds make 2.0 seconds, short of the limit; the next 60 bring it to 3.2
  // and past it.
  world_.StepFrames(100, 0.02);  // two of the three seconds
  EXPECT_FALSE(waiting.IsDone());
  world_.StepFrames(60, 0.02);
  ASSERT_TRUE(waiting.IsDone());
  // A time-out still reports the feature as supported. It carries no identifier and repeats the
  // cached status, which is Unknown as no answer has come yet.
  EXPECT_EQ(waiting.Result(), (AdvertisingIdInfo{true, "", ConsentStatus::Unknown, "timeout"}));
  EXPECT_EQ(AdvertisingId()->GetCachedConsentStatus(), ConsentStatus::Unknown);
  EXPECT_TRUE(raised.empty());

  // The waiting task is already finished, but the answer still moves the cache from Unknown to
  // Denied and raises the event. The frames that follow give the posted answer time to be
  // delivered.
  plugin.Answer(0, true, "0f0e0d0c-0000-4000-8000-000000000000");
  world_.StepFrames(2, 0.02);
  EXPECT_EQ(AdvertisingId()->GetCachedConsentStatus(), ConsentStatus::Denied);
  EXPECT_EQ(raised, std::vector<ConsentStatus>{ConsentStatus::Denied});
  EXPECT_FALSE(logs_.Contains(Engine::LogKind::Info, "0f0e0d0c-0000"));

  // A fresh request after the time-out is a new native request, and its waiters time out with the
  // status cached meanwhile.
  auto again = AdvertisingId()->GetAdvertisingIdInfoAsync();
  EXPECT_EQ(plugin.listeners.size(), 2u);
  // 160 frames of 0.02 seconds are 3.2 seconds, enough to pass the limit in one go.
  world_.StepFrames(160, 0.02);
  ASSERT_TRUE(again.IsDone());
  EXPECT_EQ(again.Result().ConsentStatus, ConsentStatus::Denied);
  EXPECT_EQ(again.Result().ErrorMessage, "timeout");
}

TEST_F(AdvertisingIdServiceTest, DeinitializeDropsLaterPluginAnswers) {
  SilentPlugin plugin;
  plugin.Install();
  StartWithoutConsent();
  RecordIdentifier();
  AdvertisingId()->GetAdvertisingIdInfoAsync();
  AdvertisingId()->Deinitialize();
  // Without limiting, this answer would turn Unknown into Granted and raise an event, so both
  // checks below would notice if it got through.
  plugin.Answer(0, false, "11111111-0000-4000-8000-000000000000");
  world_.StepFrames(2, 0.02);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(AdvertisingId()->GetCachedConsentStatus(), ConsentStatus::Unknown);
}

}  // namespace
}  // namespace Velmora::Testing
