/*
 * Asks the device's package manager whether an app can be launched, and checks a fixed list of
 * apps through one registered instance. Initialize registers the object and OnDestroy removes it,
 * so the static check answers false outside that span.
 */
#include "sdk/ads/mechanisms/whitelist_mechanism.h"

#include "platform/desktop/device_plugin.h"
#include "platform/native/native_class.h"

namespace Tallwick::Zestplay {
namespace {

::Engine::Ref<WhitelistMechanism>& TheInstance() {
  static ::Engine::Ref<WhitelistMechanism> instance;
  return instance;
}

}  // namespace

WhitelistMechanism* WhitelistMechanism::instance() { return TheInstance().Get(); }
void WhitelistMechanism::SetInstance(WhitelistMechanism* mechanism) { TheInstance() = mechanism; }

void WhitelistMechanism::OnDestroy() {
  // Leaves the reference alone when another mechanism has registered since.
  if (TheInstance().Get() == this) TheInstance().Reset();
}

bool WhitelistMechanism::HasApp(const std::string& productName) {
  try {
    auto activity = ::Platform::NativeClass::Get(::Platform::DevicePlugin::kActivityClass).CallStaticObject("get");
    auto manager = ::Platform::NativeCast<::Platform::NativeObjectPtr>(activity->Call("getPackageManager"), "manager");
    if (!manager) return false;
    const auto intent = manager->Call("getLaunchIntentForPackage", {productName});
    const auto* object = std::get_if<::Platform::NativeObjectPtr>(&intent);
    // A result of another type and a null object both mean there is no launch intent.
    return object != nullptr && *object != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

bool WhitelistMechanism::IsSocialAppInstalled() {
  auto* mechanism = instance();
  if (mechanism == nullptr) return false;
  for (std::string_view app : kSocialApps) {
    if (mechanism->HasApp(std::string(app))) return true;
  }
  return false;
}

}  // namespace Tallwick::Zestplay
