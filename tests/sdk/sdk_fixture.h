#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "framework/crosspromo/crosspromo_module.h"
#include "framework/crosspromo/crosspromo_service.h"
#include "framework/crosspromo/rewarded.h"
#include "framework/privacy/i_consent_service.h"
#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "platform/desktop/desktop_attribution_sdk.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/desktop_social_sdk.h"
#include "platform/native/native_class.h"
#include "sdk/ads/qksdk.h"
#include "sdk/ads/rules/ads_config.h"
#include "tests/game/game_framework_fixture.h"

namespace SdkTesting {

using Tallwick::Zestplay::QKSDK;
using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;

// A promotional ad that tests drive: it records what the mechanisms do with it and raises its
// events from a thread of its own, as the web-view plug-in does.
class FakeAd : public Velmora::CrossPromo::Rewarded {
 public:
  explicit FakeAd(Velmora::CrossPromo::AdUnit unit) : unit(unit) {}

  Engine::LockedEvent<>& Shown() override { return shown_; }
  Engine::LockedEvent<>& Hidden() override { return hidden_; }
  Engine::LockedEvent<>& ShowFailed() override { return showFailed_; }
  Engine::LockedEvent<>& Clicked() override { return clicked_; }
  Engine::LockedEvent<bool>& HiddenWithResult() override { return hiddenWithResult_; }

  void Show() override { ++shows; }
  void Click() override {}
  void Hide() override { ++hides; }
  void Destroy() override { destroyed = true; }
  void Impress() override {}
  bool GrantReward() const override { return grantReward; }
  void HideWithResult(bool grant) override { grantReward = grant; }

  // Raised on another thread, as the plug-in's callbacks are.
  void RaiseFromPlugin(Engine::LockedEvent<>& event) {
    std::thread([&event] { event.Raise(); }).join();
  }
  void PlayerSaw() { RaiseFromPlugin(shown_); }
  void PlayerClosed(bool earned) {
    grantReward = earned;
    RaiseFromPlugin(hidden_);
  }
  void FailedToShow() { RaiseFromPlugin(showFailed_); }
  void PlayerClicked() { RaiseFromPlugin(clicked_); }

  const Velmora::CrossPromo::AdUnit unit;
  int shows = 0;
  int hides = 0;
  bool destroyed = false;
  bool grantReward = false;

 private:
  Engine::LockedEvent<> shown_, hidden_, showFailed_, clicked_;
  Engine::LockedEvent<bool> hiddenWithResult_;
};

// The cross-promotion service as the SDK sees it: an ad per request while a unit is switched on.
class FakeCrossPromoService : public Velmora::CoreService, public Velmora::CrossPromo::CrossPromoService {
 public:
  static constexpr const char* kTypeName = "Tests.FakeCrossPromoService";
  static inline std::map<Velmora::CrossPromo::AdUnit, bool> available;
  static inline std::vector<std::shared_ptr<FakeAd>> made;
  static inline int requests = 0;

  bool IsAdAvailable(Velmora::CrossPromo::AdUnit unit) override { return available[unit]; }
  bool IsAdAvailable(Velmora::CrossPromo::AdUnit unit, std::string_view) override { return available[unit]; }
  std::shared_ptr<Velmora::CrossPromo::IAd> GetAd(Velmora::CrossPromo::AdUnit unit) override { return GetAd(unit, "default"); }
  std::shared_ptr<Velmora::CrossPromo::IAd> GetAd(Velmora::CrossPromo::AdUnit unit, std::string_view) override {
    ++requests;
    if (!available[unit]) return nullptr;
    made.push_back(std::make_shared<FakeAd>(unit));
    return made.back();
  }
  static std::vector<std::shared_ptr<FakeAd>> Made(Velmora::CrossPromo::AdUnit unit) {
    std::vector<std::shared_ptr<FakeAd>> out;
    for (const auto& ad : made) {
      if (ad->unit == unit) out.push_back(ad);
    }
    return out;
  }
  static void Forget() {
    available.clear();
    made.clear();
    requests = 0;
  }

 protected:
  void OnInitialize() override {}
  void OnDeinitialize() override {}
};

// A real framework run with the SDK over the desktop stand-ins: the tests' own local parameters and
// advertisement rules in the resources, stand-ins that answer without delay, and frames stepped
// with a fixed delta after each stand-in has posted what is due.
class SdkTest : public GameTesting::GameFrameworkTest {
 protected:
  static constexpr double kDelta = 0.05;

  SdkTest() {
    ForgetSdk();
    for (const char* key : {"mediation.initSeconds", "mediation.interstitial.loadSeconds", "mediation.rewarded.loadSeconds",
                            "mediation.banner.loadSeconds", "attribution.conversionDelaySeconds"}) {
      Platform::DesktopSettings::SetForTests(key, 0);
    }
    // Shown ads stay until a test closes them.
    Platform::DesktopSettings::SetForTests("mediation.headlessCloseSeconds", 100000);
    Platform::DesktopSettings::SetForTests("mediation.rewarded.seconds", 0);
    std::filesystem::create_directories(root_ / "resources" / "Android");
    std::filesystem::create_directories(root_ / "resources" / "Configs");
    WriteParameters({});
    WriteRules(kDefaultRules);
  }
  ~SdkTest() override {
    world_.Shutdown();
    ForgetSdk();
    // Core lets go of this fixture's own registry before it goes.
    Velmora::Core::ShutDown(true);
    Velmora::Core::Reset();
  }

  // As between two runs of the program: the SDK and the vendor SDKs under it start over.
  static void ForgetSdk() {
    Platform::DesktopMediationSdk::Reset();
    Platform::DesktopAttributionSdk::Reset();
    Platform::DesktopSocialSdk::Reset();
    QKSDK::ResetForNewProcess();
    AdsConfig::ResetForNewProcess();
    FakeCrossPromoService::Forget();
  }

  // The shipped view for the advertising identifier's kind, the tests' management view for the
  // others, and a device identifier service that gives no answer at first: the identifier's consent
  // is unsettled when the start-up asks, the state in which the permission window has a question.
  void WriteConfigWithUnsettledIdentifier(bool identifierView = true) {
    static constexpr const char* kIdentifierViewNode = R"("consent": {
        "consentTypeViewConfigurations": [{"consentType": 8, "consentViewTypeName": "Velmora.Consent.AdvertisingIdentifierConsentView",
                                           "askForConsentAutomatically": false}],
        "consentManagementViewTypeName": "Tests.ScriptedManagementView",
        "consentStatusDataTypeName": "Velmora.Consent.PreferencesConsentStatusData"})";
    static constexpr const char* kSilentIdentifierNode = R"("advertising_id": {"requestTimeoutSeconds": 0.1})";
    StartupTest::WriteConfig("", std::string(identifierView ? kIdentifierViewNode : FirebaseStartupTest::kConsentNode) + ", " +
                                     kSilentIdentifierNode + ", " + kLocalizationNode);
    Platform::NativeClass::Unregister(Platform::AdvertisingIdPlugin::kClassName);
  }

  static constexpr const char* kDefaultRules = R"({
    "interstitialPlacement": "Menu", "showBanner": true, "showInterstitial": true, "timeBetweenInterstitial": 60,
    "showInterstitialsOnFirstSession": true, "showBannerOnFirstSession": true, "rewardedVideoResetsInterstitialDelay": false,
    "VideoNotAvailableMessage": "no_video", "VideoNotAvailableMessageDuration": 2,
    "videoAdsConfigs": [{"placement": "Multiply", "type": "RewardMultiplier", "variant": "A"},
                        {"placement": "Engine", "type": "UpgradeEngine", "variant": "B"}]})";

  // The local parameters: the keys every start needs, then the given entries, each a raw value
  // element of the property list ("<string>TRUE</string>", "<true/>").
  void WriteParameters(const std::map<std::string, std::string>& entries, const std::string& rootOverride = "") {
    std::map<std::string, std::string> all = {{"Social_appId", "<string>social-app</string>"},
                                              {"Attribution_appId", "<string>attribution-app</string>"},
                                              {"Attribution_devKey", "<string>dev-key-secret-1234</string>"},
                                              {"Mediation_id", "<string>mediation-key-5678</string>"},
                                              {"appId", "<string>com.tests.app</string>"}};
    for (const auto& [key, value] : entries) all[key] = value;
    std::string root = "<dict>";
    for (const auto& [key, value] : all) root += "<key>" + key + "</key>" + value;
    root += "</dict>";
    if (!rootOverride.empty()) root = rootOverride;
    std::ofstream(root_ / "resources" / "Android" / "AndroidConfiguration.plist", std::ios::trunc)
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)" << root << "</plist>";
  }
  static std::string Text(const std::string& text) { return "<string>" + text + "</string>"; }

  void WriteRules(const std::string& json) {
    std::ofstream(root_ / "resources" / "Configs" / "AdsConfig.json", std::ios::trunc) << json;
  }

  // The tests' own promotional-ad service in place of the framework's: the registry behind Core
  // is the framework's modules without the promotional-ad module, and the fake.
  void InstallCrossPromo() {
    Velmora::Core::ShutDown(true);
    std::vector<Velmora::ModuleRegistration> modules;
    for (const auto& module : Velmora::FrameworkModules()) {
      if (std::string_view(module.name) != Velmora::CrossPromo::kCrossPromoModuleName) modules.push_back(module);
    }
    promoRegistry_.RegisterModules(modules);
    promoRegistry_.Add<Velmora::CrossPromo::CrossPromoService>("Tests.CrossPromoService").Interface().Base<Velmora::ICoreService>();
    promoRegistry_.Add<FakeCrossPromoService>(FakeCrossPromoService::kTypeName)
        .Base<Velmora::CrossPromo::CrossPromoService>()
        .Base<Velmora::CoreService>()
        .Declare(Velmora::RequiredServices{});
    Velmora::Core::Reset(promoRegistry_);
  }
  Velmora::TypeRegistry promoRegistry_;

  void StartFramework() {
    Velmora::Core::Initialize();
    ASSERT_TRUE(Velmora::Core::IsInitialized());
  }
  // The framework with the SDK on top, as the game's loader starts them.
  void StartSdk() {
    StartFramework();
    QKSDK::StartQKSDK();
    ASSERT_NE(QKSDK::Instance(), nullptr);
  }

  std::shared_ptr<Velmora::Privacy::IConsentService> ConsentService() const {
    return Velmora::Core::GetService<Velmora::Privacy::IConsentService>();
  }
  void SetConsent(ConsentType kind, ConsentStatus status) { Answer(*ConsentService(), kind, status); }

  // One frame of the current world (a case may run several programs one after another), after the
  // stand-ins have posted what is due.
  void Step(int frames = 1, double delta = kDelta) {
    for (int i = 0; i < frames; ++i) {
      Platform::FlushDesktopPlugins();
      Engine::World::Current().StepFrame(delta);
    }
  }
  // Seconds of game time in frames of kDelta.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kDelta + 0.5)); }
  template <typename Predicate>
  bool StepUntil(Predicate done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // Consent answered, the ad network started and its first rewarded video in.
  void StartAds(ConsentStatus analytics = ConsentStatus::Granted) {
    StartSdk();
    SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
    SetConsent(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
    SetConsent(ConsentType::Analytics, analytics);
    ASSERT_TRUE(StepUntil([] { return Platform::DesktopMediationSdk::Instance().IsRewardedVideoAvailable(); }));
    Step(2);
  }

  static std::vector<Platform::PluginRecord> MediationCalls(const std::string& call) {
    std::vector<Platform::PluginRecord> out;
    for (auto& record : Platform::DesktopMediationSdk::Instance().Records()) {
      if (record.call == call) out.push_back(record);
    }
    return out;
  }
  static std::vector<Platform::PluginRecord> AttributionCalls(const std::string& call) {
    std::vector<Platform::PluginRecord> out;
    for (auto& record : Platform::DesktopAttributionSdk::Instance().Records()) {
      if (record.call == call) out.push_back(record);
    }
    return out;
  }
  static std::vector<Platform::PluginRecord> SocialCalls(const std::string& call) {
    std::vector<Platform::PluginRecord> out;
    for (auto& record : Platform::DesktopSocialSdk::Instance().Records()) {
      if (record.call == call) out.push_back(record);
    }
    return out;
  }
  // The analytics events sent, by name, in order.
  static std::vector<std::string> AnalyticsEvents() {
    Platform::AnalyticsPlugin::Flush();
    std::vector<std::string> names;
    for (const auto& record : Platform::AnalyticsPlugin::Records()) {
      if (record.call == "logEvent") names.push_back(std::get<std::string>(record.arguments.at(0)));
    }
    return names;
  }
  static std::vector<Platform::PluginRecord> AnalyticsEventsNamed(const std::string& name) {
    Platform::AnalyticsPlugin::Flush();
    std::vector<Platform::PluginRecord> out;
    for (const auto& record : Platform::AnalyticsPlugin::Records()) {
      if (record.call == "logEvent" && std::get<std::string>(record.arguments.at(0)) == name) out.push_back(record);
    }
    return out;
  }
  static std::optional<std::string> Parameter(const Platform::PluginRecord& record, const std::string& name) {
    for (const auto& [key, value] : record.parameters) {
      if (key != name) continue;
      if (const auto* text = std::get_if<std::string>(&value)) return *text;
      return Platform::ToJson(value).dump();
    }
    return std::nullopt;
  }
  static std::vector<std::pair<std::string, std::string>> UserProperties() {
    Platform::AnalyticsPlugin::Flush();
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& record : Platform::AnalyticsPlugin::Records()) {
      if (record.call == "setUserProperty") {
        out.emplace_back(std::get<std::string>(record.arguments.at(0)), std::get<std::string>(record.arguments.at(1)));
      }
    }
    return out;
  }

  bool Logged(Engine::LogKind kind, const std::string& text) const { return logs_.Contains(kind, text); }
  std::size_t LoggedCount(const std::string& text) const {
    std::size_t count = 0;
    for (const auto& entry : logs_.Entries()) count += entry.message.find(text) != std::string::npos;
    return count;
  }

  static Engine::SceneObject* Child(const char* name) { return Engine::SceneObject::Find(name); }
};

// Counts the raises of a static event of the facade while it lives.
class EventCounter {
 public:
  explicit EventCounter(Engine::LockedEvent<>& event) : event_(event) {
    handler_ = [count = count_] { ++*count; };
    event_.Add(handler_);
  }
  ~EventCounter() { event_.Remove(handler_); }
  int operator()() const { return *count_; }

 private:
  Engine::LockedEvent<>& event_;
  std::shared_ptr<std::atomic<int>> count_ = std::make_shared<std::atomic<int>>(0);
  Engine::Delegate<void()> handler_;
};

}  // namespace SdkTesting
