#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "framework/core/services/core_service.h"

namespace Velmora {

// One service property of a facade class: start-up binds it to the service record whose
// identifying type is exactly `type`, and sets it while that record holds an instance.
struct FacadeProperty {
  std::string name;
  std::type_index type;
  std::function<void(const std::shared_ptr<ICoreServiceBase>&)> set;
};

}  // namespace Velmora
