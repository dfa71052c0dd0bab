#pragma once

#include "framework/core/activity/i_activity_service.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora {

// The activity facade's implementation. This game keeps no activity records, so there is nothing
// to set up or tear down.
class ActivityService final : public CoreService, public IActivityService {
 public:
  static constexpr const char* kTypeName = "Velmora.ActivityService";

 protected:
  void OnInitialize() override {}
  void OnDeinitialize() override {}
};

void RegisterActivityModule(TypeRegistry& registry);

}  // namespace Velmora
