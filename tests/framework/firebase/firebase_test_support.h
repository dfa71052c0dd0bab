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
#include "framework/privacy/i_consent_view.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "platform/desktop/desktop_settings.h"
#include "tests/framework/startup/startup_fixture.h"
#include "tests/peers/main_thread_pump.h"

namespace Velmora::Testing {

// The management view the tests answer through: the real consent service shows it and stores and
// announces whatever it returns, as after a player's change in the settings.
class ScriptedManagementView : public Privacy::IConsentView {
 public:
  static constexpr const char* kTypeName = "Tests.ScriptedManagementView";
  static inline std::vector<Privacy::ConsentState> answer;

  Privacy::ConsentType SupportedConsentTypes() const override { return Privacy::ConsentType::All; }
  Engine::Task<Privacy::ConsentViewResult> Show(const std::vector<Privacy::ConsentState>&) override {
    return Engine::Task<Privacy::ConsentViewResult>::FromResult(Privacy::ConsentViewResult(answer));
  }
};

// A framework run with the game's own modules, the real consent service (statuses in the preference
// store, changes through the scripted management view), the desktop plug-ins and the run's own
// bridges; remote configuration comes from the file "remote.json" in the data folder.
class FirebaseStartupTest : public StartupTest {
 protected:
  static constexpr const char* kConsentNode =
      R"("consent": {"consentTypeViewConfigurations": [], "consentManagementViewTypeName": "Tests.ScriptedManagementView",
                     "consentStatusDataTypeName": "Velmora.Consent.PreferencesConsentStatusData"})";

  FirebaseStartupTest() {
    ScriptedManagementView::answer.clear();
    TypeRegistry::Global().Add<ScriptedManagementView>(ScriptedManagementView::kTypeName).Base<Privacy::IConsentView>();
    registry_.RegisterModules(FrameworkModules());
    WriteConfig("");
    std::filesystem::create_directories(root_ / "data");
    Platform::DesktopSettings::SetForTests("remoteConfig.source", (root_ / "data" / "remote.json").string());
  }
  ~FirebaseStartupTest() override {
    Core::ShutDown(true);
    Engine::DrainMainThreadQueue();
  }

  // The shipped configuration with the tests' "consent" node beside the given nodes.
  void WriteConfig(const std::string& servicesFacadeMembers, const std::string& otherNodes = "") {
    StartupTest::WriteConfig(servicesFacadeMembers,
                             std::string(kConsentNode) + (otherNodes.empty() ? "" : ", " + otherNodes));
  }

  // The player's answer given through the consent service's management view.
  static void Answer(Privacy::IConsentService& consent, Privacy::ConsentType kind, Privacy::ConsentStatus status) {
    ScriptedManagementView::answer = {{kind, status}};
    auto shown = consent.OpenConsentManagementAsync();
    ASSERT_TRUE(PumpUntil([&] { return shown.IsDone(); }));
    ASSERT_TRUE(shown.Result().IsSuccess());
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
