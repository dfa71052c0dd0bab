#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"
#include "framework/firebase/firebase_remote_config_wrapper.h"
#include "framework/firebase/firebase_wrapper.h"
#include "framework/privacy/i_consent_service.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "platform/desktop/desktop_settings.h"
#include "tests/framework/startup/startup_fixture.h"
#include "tests/peers/main_thread_pump.h"

namespace Velmora::Testing {

// A consent service whose Analytics answer the test sets before start and changes afterwards.
class ConsentDouble : public CoreService, public Privacy::IConsentService {
 public:
  static inline Privacy::ConsentStatus initialAnalytics = Privacy::ConsentStatus::Unknown;

  Engine::Event<Privacy::ConsentType, Privacy::ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  Privacy::ConsentStatus GetConsentStatus(Privacy::ConsentType kind) const override {
    return kind == Privacy::ConsentType::Analytics ? analytics_ : Privacy::ConsentStatus::Unknown;
  }
  // As the real service announces an answer: stored first, then raised.
  void Answer(Privacy::ConsentType kind, Privacy::ConsentStatus status) {
    if (kind == Privacy::ConsentType::Analytics) analytics_ = status;
    changed_.Raise(kind, status);
  }

 protected:
  void OnInitialize() override { SetInitialized(true); }
  void OnDeinitialize() override { SetInitialized(false); }

 private:
  Privacy::ConsentStatus analytics_ = initialAnalytics;
  Engine::Event<Privacy::ConsentType, Privacy::ConsentStatus> changed_;
};

inline void RegisterConsentDouble(TypeRegistry& registry) {
  registry.Add<ConsentDouble>("Tests.ConsentDouble")
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<Privacy::IConsentService>()
      .Declare(RequiredServices{});
}

// A framework run with the game's own firebase modules, a consent double, the desktop plug-ins and
// fresh bridges; remote configuration comes from the file "remote.json" in the data folder.
class FirebaseStartupTest : public StartupTest {
 protected:
  FirebaseStartupTest() {
    Firebase::FirebaseWrapper::Reset();
    Firebase::FirebaseRemoteConfigWrapper::Reset();
    ConsentDouble::initialAnalytics = Privacy::ConsentStatus::Unknown;
    std::vector<ModuleRegistration> table(FrameworkModules().begin(), FrameworkModules().end());
    table.push_back({"Tests.Consent", RegisterConsentDouble});
    registry_.RegisterModules(table);
    std::filesystem::create_directories(root_ / "data");
    Platform::DesktopSettings::SetForTests("remoteConfig.source", (root_ / "data" / "remote.json").string());
  }
  ~FirebaseStartupTest() override {
    Core::ShutDown(true);
    Platform::DesktopSettings::ClearForTests();
    Engine::DrainMainThreadQueue();
    Firebase::FirebaseWrapper::Reset();
    Firebase::FirebaseRemoteConfigWrapper::Reset();
  }

  void WriteRemote(const std::string& json) { std::ofstream(root_ / "data" / "remote.json", std::ios::trunc) << json; }

  // Where in the log the first message starting with `text` is; the log's size when none does.
  std::size_t LogIndex(const std::string& text) const {
    const auto& entries = logs_.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].message.rfind(text, 0) == 0) return i;
    }
    return entries.size();
  }
  std::size_t LogCount(const std::string& text) const {
    std::size_t count = 0;
    for (const auto& entry : logs_.Entries()) count += entry.message == text ? 1 : 0;
    return count;
  }

  template <typename Predicate>
  static bool PumpUntil(Predicate done) {
    return TestPeers::PumpMainThreadUntil(done);
  }
  static void Settle() {
    Platform::AnalyticsPlugin::Flush();
    Platform::CrashReportingPlugin::Flush();
    Engine::DrainMainThreadQueue();
  }
};

}  // namespace Velmora::Testing
