#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/native_value.h"

namespace Tallwick::Zestplay {

// Conversions for calls into the device's own code; nothing in the game calls them.
class AndroidUtils {
 public:
  enum class Storefront { GooglePlayStore = 0 };

  // A native parameter bundle with each value put by its type: texts, booleans, 32- and 64-bit
  // integers, floats and doubles; anything else as an empty text.
  static ::Platform::NativeObjectPtr CreateAndroidBundleFromDictionary(
      const std::vector<std::pair<std::string, std::any>>& dictionary);
  // A system property, read through the native utility class that also gives the device country.
  static std::string GetProp(const std::string& name);
  static Storefront GetCurrentStorefront() { return Storefront::GooglePlayStore; }
};

}  // namespace Tallwick::Zestplay
