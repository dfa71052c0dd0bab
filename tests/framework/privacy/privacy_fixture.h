#pragma once

#include <string>
#include <vector>

#include "framework/privacy/advertising_id_service.h"
#include "framework/privacy/consent_service.h"
#include "platform/desktop/advertising_id_plugin.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/desktop/desktop_settings.h"
#include "tests/framework/startup/startup_fixture.h"

namespace Velmora::Testing {

// The framework's real modules with the desktop plug-ins on their own threads; the test writes the
// "consent" node and steps the world until the plug-ins' answers have arrived.
class PrivacyTest : public StartupTest {
 protected:
  static constexpr const char* kMetadata =
      "\"core_applicationMetadata\": {\"privacyPolicyUrl\": \"https://example.test/pp\", "
      "\"termsOfServiceUrl\": \"https://example.test/tos\"}";

  PrivacyTest() {
    // A test may have put a scripted identifier plug-in in its place.
    Platform::AdvertisingIdPlugin::Register();
    Platform::DesktopSettings::SetForTests("privacyPopup.acceptAfterSeconds", "never");
    registry_.RegisterModules(FrameworkModules());
  }
  ~PrivacyTest() override {
    Core::ShutDown(true);
    Platform::AdvertisingIdPlugin::Register();
  }

  void Start(const std::string& consentNode, const std::string& extraNodes = "") {
    std::string nodes = std::string(kMetadata);
    if (!consentNode.empty()) nodes += ", \"consent\": " + consentNode;
    if (!extraNodes.empty()) nodes += ", " + extraNodes;
    WriteConfig("", nodes);
    Core::Initialize();
    Settle();
  }

  // Lets the plug-ins answer and the main thread take the answers, a few rounds deep.
  void Settle(int rounds = 12) {
    for (int i = 0; i < rounds; ++i) {
      Platform::FlushDesktopPlugins();
      world_.StepFrame(0.02);
    }
  }

  std::shared_ptr<Privacy::ConsentService> Consent() { return Core::GetService<Privacy::ConsentService>(); }
  std::shared_ptr<Privacy::AdvertisingIdService> AdvertisingId() { return Core::GetService<Privacy::AdvertisingIdService>(); }

  struct Change {
    Privacy::ConsentType type;
    Privacy::ConsentStatus status;
    bool operator==(const Change&) const = default;
  };
  // Subscribes to the consent service's announcements.
  void Record() {
    Consent()->ConsentStatusChanged() += [this](Privacy::ConsentType type, Privacy::ConsentStatus status) {
      changes.push_back({type, status});
    };
  }
  std::vector<Change> changes;
};

}  // namespace Velmora::Testing
