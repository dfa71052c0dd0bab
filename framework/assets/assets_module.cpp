/*
 * Registers the assets service and its records with the type registry, and declares the loop host
 * as a service it requires, since bundle loads run their waiting routine there.
 */
#include "framework/assets/assets_module.h"

#include "framework/assets/assets_records.h"
#include "framework/assets/assets_service.h"
#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"

namespace Velmora::Assets {

void RegisterAssetsModule(TypeRegistry& registry) {
  RegisterAssetsRecords(registry);
  // The interface and its declarations come with the services module.
  registry.Add<AssetsService>("Velmora.Assets.AssetsService")
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<IAssetsService>()
      .Declare(RequiredServices{ServiceNames<ILoopHostService>(registry)});
}

}  // namespace Velmora::Assets
