#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Metadata {

// Store identifier, privacy-policy and terms addresses.
// Identifies the module service that implements it.
class IApplicationMetadataService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Metadata.IApplicationMetadataService";
  static constexpr bool kFailCoreInitialization = false;
};

}  // namespace Velmora::Metadata
