/*
 * Exercises the call layer between the game and the desktop plug-ins. Classes are found by full
 * name, calls are checked against what the class offers, and a call that does not fit throws
 * NativeCallError. An accepted request is answered by a worker, and the answer waits in the
 * main-thread queue until PumpUntil drains it and the listener's callback runs. Flush waits for
 * the worker only, so a test can stop between those two stages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "platform/desktop/privacy_popup_plugin.h"
#include "platform/desktop/remote_config_plugin.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

using NativeBridgeTest = PluginTest;

TEST_F(NativeBridgeTest, EveryPluginClassIsFoundByItsFullName) {
  for (const char* name : {"com.tallwick.privacy.PrivacyPopup", "com.velmora.gaid.GoogleAdvertisingId",
                           "com.velmora.advertisements.NativeAdvertisements", "com.tallwick.sdk.firebase.core.Analytics",
                           "com.velmora.firebase.remoteconfig.FirebaseRemoteConfigWrapper",
                           "com.tallwick.sdk.firebase.FCrashlytics", "android.os.Bundle"}) {
    EXPECT_TRUE(NativeClass::Find(name).has_value()) << name;
  }
  // An unknown name has two outcomes: Find gives an empty optional, for callers that can do
  // without the class, while Get throws.
  EXPECT_FALSE(NativeClass::Find("com.velmora.gaid.Missing").has_value());
  EXPECT_THROW(NativeClass::Get("com.velmora.gaid.Missing"), NativeCallError);
}

// Calls the native side cannot take are refused loudly instead of being answered with a default.
TEST_F(NativeBridgeTest, BadCallsAreRefused) {
  // A working listener whose interface name is not the one the plug-in expects, so only the name
  // can be the reason for refusal.
  auto wrongListener = NativeListener::Create("com.example.OtherListener");
  const struct {
    const char* what;
    // Wrapped in a function so the exception is thrown inside EXPECT_THROW and not while the table
    // is being built.
    std::function<void()> call;
  } cases[] = {
      {"unknown static method", [] { NativeClass::Get(AnalyticsPlugin::kClassName).CallStatic("logEvents", {}); }},
      {"too few arguments", [] { NativeClass::Get(AnalyticsPlugin::kClassName).CallStatic("setConsent", {}); }},
      {"wrong kind", [] { NativeClass::Get(AnalyticsPlugin::kClassName).CallStatic("setConsent", {std::string("yes")}); }},
      {"listener of another interface",
       [&] { NativeClass::Get(AdvertisingIdPlugin::kClassName).CallStatic("fetchAdvertisingIdInfo", {wrongListener}); }},
      {"null listener",
       [] { NativeClass::Get(AdvertisingIdPlugin::kClassName).CallStatic("fetchAdvertisingIdInfo", {NativeListenerPtr{}}); }},
      {"no constructor", [] { NativeClass::Get(CrashReportingPlugin::kClassName).New(); }},
      {"unknown instance method",
       [] { NativeClass::Get(RemoteConfigPlugin::kClassName).CallStaticObject("getInstance")->Call("fetchNow"); }},
      {"custom key of an unsupported kind",
       [] {
         // The key is a plain string, which leaves the 64-bit integer value as the argument to
         // refuse.
         NativeClass::Get(CrashReportingPlugin::kClassName)
             .CallStatic("setCustomKey", {std::string("k"), std::int64_t{1}});
       }},
      {"event parameters that are not a bundle",
       [] {
         // A real native object of another class, so the check has to look at what the object is
         // and not just that there is one.
         auto notBundle = NativeClass::Get(AnalyticsPlugin::kClassName).CallStaticObject("getInstance");
         NativeClass::Get(AnalyticsPlugin::kClassName).CallStatic("logEvent", {std::string("e"), notBundle});
       }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.call(), NativeCallError) << c.what;
  // Throwing is not enough: a refused call must also leave no record behind.
  EXPECT_TRUE(AnalyticsPlugin::Records().empty());
  EXPECT_TRUE(CrashReportingPlugin::Records().empty());
}

TEST_F(NativeBridgeTest, AnswersArriveThroughTheMainThreadQueue) {
  auto listener = RecordingListener(AdvertisingIdPlugin::kListenerInterface, {"AdvertisingIdInfoReceived"});
  NativeClass::Get(AdvertisingIdPlugin::kClassName).CallStatic("fetchAdvertisingIdInfo", {listener});
  // Without this wait, an empty heard_ could just mean that the worker had not finished yet.
  AdvertisingIdPlugin::Flush();
  // The worker has answered, but nothing is called until the main thread drains its queue.
  EXPECT_TRUE(heard_.empty());
  ASSERT_TRUE(PumpUntil([&] { return !heard_.empty(); }));
  // The callback ran on the test's own thread, although the answer was made on the worker.
  EXPECT_EQ(heard_[0].thread, std::this_thread::get_id());
}

TEST_F(NativeBridgeTest, AReleasedListenerIsNeverCalled) {
  auto kept = RecordingListener(AdvertisingIdPlugin::kListenerInterface, {"AdvertisingIdInfoReceived"});
  // Captured by reference in the callback below, so it is declared before the listener and
  // outlives it.
  bool releasedCalled = false;
  auto released = NativeListener::Create(AdvertisingIdPlugin::kListenerInterface);
  released->On("AdvertisingIdInfoReceived", [&](const NativeArgs&) { releasedCalled = true; });

  const auto plugin = NativeClass::Get(AdvertisingIdPlugin::kClassName);
  plugin.CallStatic("fetchAdvertisingIdInfo", {released});
  // Asked for second, so that hearing this answer is the sign that the earlier one has had its
  // turn.
  plugin.CallStatic("fetchAdvertisingIdInfo", {kept});
  AdvertisingIdPlugin::Flush();
  // The place matters: after Flush the answer is already made, and before the pump it is not yet
  // delivered. The test holds only if neither the plug-in nor the queue keeps the listener alive.
  released.reset();  // the service let go of its listener while the answer was on its way

  ASSERT_TRUE(PumpUntil([&] { return !heard_.empty(); }));
  EXPECT_FALSE(releasedCalled);
}

TEST_F(NativeBridgeTest, UnknownCallbackIsAWarningNotACrash) {
  // Has no handler set with On, so the delivery finds nothing to call and has to log that instead.
  auto listener = NativeListener::Create(AdvertisingIdPlugin::kListenerInterface);
  NativeClass::Get(AdvertisingIdPlugin::kClassName).CallStatic("fetchAdvertisingIdInfo", {listener});
  ASSERT_TRUE(PumpUntil([&] { return LoggedContaining("has no callback AdvertisingIdInfoReceived"); }));
}

}  // namespace
}  // namespace Platform::Testing
