#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/native/native_object.h"

namespace Platform {

// The native parameter bundle analytics events carry, class "android.os.Bundle": made with New(),
// filled with putString (text or null), putInt, putLong, putFloat, putDouble and putBoolean. A name
// put again keeps its place and takes the new value.
class BundleObject final : public NativeObject {
 public:
  static constexpr const char* kClassName = "android.os.Bundle";

  BundleObject();

  static void Register();

  const std::vector<std::pair<std::string, NativeValue>>& Entries() const { return entries_; }

 private:
  template <typename T>
  void DefinePut(const char* method);
  void Put(std::string name, NativeValue value);

  std::vector<std::pair<std::string, NativeValue>> entries_;
};

}  // namespace Platform
