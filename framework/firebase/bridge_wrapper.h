#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/exception.h"
#include "framework/core/log/log.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora::Firebase {

// The one platform bridge of kind I for the process: the first registered type implementing I,
// made on first use with no arguments. FirebaseWrapper and FirebaseRemoteConfigWrapper are the two.
template <typename I>
class BridgeWrapper {
 public:
  static std::shared_ptr<I> Get(std::string_view missingMessage) {
    std::shared_ptr<I>& bridge = Slot();
    if (bridge) return bridge;
    TypeRegistry& registry = TypeRegistry::Global();
    const TypeInfo* base = registry.Find<I>();
    if (base != nullptr) {
      for (const TypeInfo* type : registry.GetInheritingTypes(*base, false, false)) {
        bridge = registry.CreateInstance<I>(*type);
        if (!bridge) continue;
        Log::Info(Utility::Format("Created: {0}", type->FullName()));
        return bridge;
      }
    }
    throw ::Engine::Exception(std::string(missingMessage));
  }

  // Forgets the bridge, as a new process would start without one.
  static void Reset() { Slot().reset(); }

 private:
  static std::shared_ptr<I>& Slot() {
    static std::shared_ptr<I> bridge;
    return bridge;
  }
};

}  // namespace Velmora::Firebase
