#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/routine/task.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/core/core.h"
#include "framework/core/metadata/system_locale_provider.h"
#include "framework/crosspromo/cross_promo_service_impl.h"
#include "framework/crosspromo/queues/ad_unit_controller_base.h"
#include "framework/crosspromo/vosk/vosk_waterfall_source.h"
#include "framework/framework_modules.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "framework/privacy/i_consent_service.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/url_opener.h"
#include "tests/framework/startup/startup_fixture.h"
#include "tests/peers/promo_peer.h"

namespace Velmora::CrossPromo::Testing {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

// What the scripted privacy services answer, per test.
struct PrivacyScript {
  std::map<ConsentType, ConsentStatus> statuses;
  Privacy::AdvertisingIdInfo advertisingId{true, "6f1c2a9e-4b7d-4c1a-9e3f-2b8d7c6a5e40", ConsentStatus::Granted, ""};
  int advertisingIdRequests = 0;

  static PrivacyScript& Current() {
    static PrivacyScript script;
    return script;
  }
};

// A consent service whose answers the test sets; SetStatus announces like the real one.
class ScriptedConsentService : public CoreService, public Privacy::IConsentService {
 public:
  ::Engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  ConsentStatus GetConsentStatus(ConsentType consentType) const override {
    const auto& statuses = PrivacyScript::Current().statuses;
    const auto found = statuses.find(consentType);
    return found == statuses.end() ? ConsentStatus::Unknown : found->second;
  }
  void SetConsentStatus(ConsentType consentType, ConsentStatus status) override {
    PrivacyScript::Current().statuses[consentType] = status;
    changed_.Raise(consentType, status);
  }
  ::Engine::Task<Privacy::ConsentViewResult> AskForConsentAsync(ConsentType) override {
    return ::Engine::Task<Privacy::ConsentViewResult>::FromResult(Privacy::ConsentViewResult());
  }
  ::Engine::Task<Privacy::ConsentViewResult> OpenConsentManagementAsync() override {
    return ::Engine::Task<Privacy::ConsentViewResult>::FromResult(Privacy::ConsentViewResult());
  }

 protected:
  void OnInitialize() override {}
  void OnDeinitialize() override {}

 private:
  ::Engine::Event<ConsentType, ConsentStatus> changed_;
};

// An advertising-identifier service that answers the script's identifier at once.
class ScriptedAdvertisingIdService : public CoreService, public Privacy::IAdvertisingIdService {
 public:
  ::Engine::Event<ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  ::Engine::Task<Privacy::AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override {
    ++PrivacyScript::Current().advertisingIdRequests;
    return ::Engine::Task<Privacy::AdvertisingIdInfo>::FromResult(PrivacyScript::Current().advertisingId);
  }
  ConsentStatus GetCachedConsentStatus() const override { return PrivacyScript::Current().advertisingId.ConsentStatus; }

 protected:
  void OnInitialize() override {}
  void OnDeinitialize() override {}

 private:
  ::Engine::Event<ConsentStatus> changed_;
};

inline void RegisterScriptedConsent(TypeRegistry& registry) {
  registry.Add<ScriptedConsentService>("Tests.ScriptedConsentService")
      .Base<Privacy::IConsentService>()
      .Base<CoreService>()
      .Declare(RequiredServices{});
}
inline void RegisterScriptedAdvertisingId(TypeRegistry& registry) {
  registry.Add<ScriptedAdvertisingIdService>("Tests.ScriptedAdvertisingIdService")
      .Base<Privacy::IAdvertisingIdService>()
      .Base<CoreService>()
      .Declare(RequiredServices{});
}

// Which privacy services the framework has in a test.
struct PrivacyServices {
  bool consent = true;
  bool advertisingId = true;
};

// The framework's real modules, scripted consent and identifier services, a local promotional-ad
// server and a recording URL opener; the world is stepped a frame at a time.
class CrossPromoTest : public Velmora::Testing::StartupTest {
 protected:
  static constexpr double kFrame = 0.02;

  explicit CrossPromoTest(PrivacyServices privacy = {}) {
    PrivacyScript::Current() = {};
    Platform::ResetDesktopPlugins();
    Platform::DesktopSettings::ClearForTests();
    Platform::RegisterDesktopPlugins();
    previousLauncher_ = Platform::UrlOpener::SetLauncher([this](const std::vector<std::string>& arguments) {
      opened.push_back(arguments.back());
      return true;
    });
    std::vector<ModuleRegistration> table;
    for (const auto& module : FrameworkModules()) {
      if (module.name == std::string_view("Velmora.Consent")) {
        if (privacy.consent) table.push_back({"Tests.ScriptedConsent", RegisterScriptedConsent});
      } else if (module.name == std::string_view("Velmora.Gaid")) {
        if (privacy.advertisingId) table.push_back({"Tests.ScriptedAdvertisingId", RegisterScriptedAdvertisingId});
      } else if (!privacy.consent && std::string_view(module.name).starts_with("Velmora.Firebase")) {
        // Analytics cannot start without consent; without it the case is about the promotional ads alone.
      } else {
        table.push_back(module);
      }
    }
    registry_.RegisterModules(table);
    Metadata::SystemLocaleProvider::Initialize(Metadata::LocaleEnvironment{Metadata::DeviceLocale{"de", "AT"}});
  }
  ~CrossPromoTest() override {
    // A failed case shows what the module said, which is most of what explains it.
    if (HasFailure()) {
      for (const auto& entry : logs_.Entries()) std::cerr << "  log: " << entry.message << "\n";
    }
    Core::ShutDown(true);
    Platform::UrlOpener::SetLauncher(std::move(previousLauncher_));
    Platform::ResetDesktopPlugins();
    Platform::DesktopSettings::ClearForTests();
    Metadata::SystemLocaleProvider::Reset();
    PrivacyScript::Current() = {};
  }

  // The "CrossPromo" and "CrossPromo.Vosk" nodes as the game ships them, pointed at the peer, with
  // members replaced or added by the test.
  static std::string CrossPromoNode(const std::string& members = "") {
    std::string node = "\"CrossPromo\": {\"waterfallsSource\": \"" + std::string(Vosk::VoskWaterfallSource::kTypeName) + "\"";
    if (!members.empty()) node += ", " + members;
    return node + "}";
  }
  std::string VoskNode(const std::string& members = "") const {
    std::string node = "\"CrossPromo.Vosk\": {\"serviceUrl\": \"" + peer.ServiceUrl() + "\", \"bannerHtmlContainer\": \"" +
                       peer.CreativeUrl("banner.html") + "\"";
    if (!members.empty()) node += ", " + members;
    return node + "}";
  }

  void Start(const std::string& nodes) {
    WriteConfig("", nodes);
    Core::Initialize();
    Step(2);
  }
  void StartWithPeer(const std::string& crossPromoMembers = "", const std::string& voskMembers = "") {
    Start(CrossPromoNode(crossPromoMembers) + ", " + VoskNode(voskMembers));
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.StepFrame(kFrame);
  }
  // Steps frames until `done`, letting the network and the plug-ins' threads run in between; false
  // when ten seconds of wall time pass first, so a lost answer fails instead of hanging.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Platform::FlushDesktopPlugins();
      world_.StepFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // A few frames more, for answers that should not come.
  void Settle(std::chrono::milliseconds wall = std::chrono::milliseconds(300)) {
    StepUntil([] { return false; }, wall);
  }

  std::shared_ptr<CrossPromoServiceImpl> Service() const { return Core::GetService<CrossPromoServiceImpl>(); }
  AdUnitControllerBase& Controller(AdUnit unit) const {
    return dynamic_cast<AdUnitControllerBase&>(Service()->GetAdUnitController(unit));
  }
  bool Delivered(AdUnit unit) const { return Service() && Controller(unit).IsAvailable(); }
  bool AllDelivered() const {
    return Delivered(AdUnit::EmbeddedSquare) && Delivered(AdUnit::Banner) && Delivered(AdUnit::Interstitial) &&
           Delivered(AdUnit::Rewarded);
  }
  // Waits until the unit's default placement has a ready ad.
  bool AdReady(AdUnit unit) {
    return StepUntil([&] { return Service()->IsAdAvailable(unit); });
  }
  double Now() { return world_.Clocks().unscaledTime; }

  void GrantAll() {
    PrivacyScript::Current().statuses = {{ConsentType::AdvertisingIdentifier, ConsentStatus::Granted},
                                         {ConsentType::Analytics, ConsentStatus::Granted}};
  }

  bool Logged(::Engine::LogKind kind, const std::string& text) const { return logs_.Contains(kind, text); }
  std::size_t CountLogged(const std::string& text) const {
    std::size_t count = 0;
    for (const auto& entry : logs_.Entries()) count += entry.message.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  TestPeers::PromoPeer peer;
  std::vector<std::string> opened;
  Platform::UrlOpener::Launcher previousLauncher_;
};

}  // namespace Velmora::CrossPromo::Testing
