#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Tallwick::Zestplay {

// Whether apps are installed on the device, through the current activity's package manager.
class WhitelistMechanism : public ::Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "WhitelistMechanism";
  // The social network's messenger, messenger-lite, lite and main apps, asked in this order.
  static constexpr std::array<std::string_view, 4> kSocialApps = {
      "net.socialnetwork.messenger", "net.socialnetwork.messenger.lite", "net.socialnetwork.lite", "net.socialnetwork.app"};

  static WhitelistMechanism* instance();
  static void SetInstance(WhitelistMechanism* mechanism);

  void Initialize() { SetInstance(this); }
  // False when the package has no launch intent or any step fails.
  bool HasApp(const std::string& productName);
  // Needs the instance; false without it.
  static bool IsSocialAppInstalled();

 protected:
  void OnDestroy() override;
};

}  // namespace Tallwick::Zestplay
