#pragma once

#include <string>
#include <vector>

#include "framework/assets/config/assets_resource_variant.h"

namespace Velmora::Assets {

struct AssetsResource {
  std::string identifier;
  AssetsResourceVariant defaultVariant;  // used when there are no variants
  std::vector<AssetsResourceVariant> variants;

  bool HasVariants() const { return !variants.empty(); }
};

}  // namespace Velmora::Assets
