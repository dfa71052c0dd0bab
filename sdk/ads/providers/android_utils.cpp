/*
 * Packs typed values into a native bundle and reads system properties through native calls. The
 * two differ on failure: GetProp catches standard exceptions, logs a warning and returns an empty
 * text, while the bundle conversion lets exceptions reach its caller.
 */
#include "sdk/ads/providers/android_utils.h"

#include <cstdint>

#include "engine/core/console.h"
#include "platform/desktop/bundle_object.h"
#include "platform/desktop/device_plugin.h"
#include "platform/native/native_class.h"
#include "platform/native/native_object.h"

namespace Tallwick::Zestplay {

::Platform::NativeObjectPtr AndroidUtils::CreateAndroidBundleFromDictionary(
    const std::vector<std::pair<std::string, std::any>>& dictionary) {
  auto bundle = ::Platform::NativeClass::Get(::Platform::BundleObject::kClassName).New();
  for (const auto& [key, value] : dictionary) {
    // any_cast matches the exact stored type and gives null otherwise, so a value stored as const
    // char* is not taken for a text and ends as an empty one, while a plain 5 goes in through
    // putInt.
    if (const auto* text = std::any_cast<std::string>(&value)) {
      bundle->Call("putString", {key, *text});
    } else if (const auto* flag = std::any_cast<bool>(&value)) {
      bundle->Call("putBoolean", {key, *flag});
    } else if (const auto* small = std::any_cast<std::int32_t>(&value)) {
      bundle->Call("putInt", {key, *small});
    } else if (const auto* large = std::any_cast<std::int64_t>(&value)) {
      bundle->Call("putLong", {key, *large});
    } else if (const auto* single = std::any_cast<float>(&value)) {
      bundle->Call("putFloat", {key, *single});
    } else if (const auto* real = std::any_cast<double>(&value)) {
      bundle->Call("putDouble", {key, *real});
    } else {
      bundle->Call("putString", {key, std::string()});
    }
  }
  return bundle;
}

std::string AndroidUtils::GetProp(const std::string& name) {
  try {
    auto utils = ::Platform::NativeClass::Get(::Platform::DevicePlugin::kUtilsClass).CallStaticObject("instance");
    return ::Platform::NativeCast<std::string>(utils->Call("getProp", {name}), "getProp");
  } catch (const std::exception& error) {
    ::Engine::Console::Warning(std::string("AndroidUtils :: GetProp :: ") + error.what());
    return {};
  }
}

}  // namespace Tallwick::Zestplay
