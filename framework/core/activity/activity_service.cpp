/*
 * Registers the activity service in the type registry under its name, together with its bases and
 * start-up order. It requires no other service, but is declared to initialize after the logger
 * configurator, state and UI services.
 */
#include "framework/core/activity/activity_service.h"

#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/i_state_service.h"
#include "framework/core/services/i_ui_service.h"
#include "framework/core/services/service_declarations.h"

namespace Velmora {

void RegisterActivityModule(TypeRegistry& registry) {
  registry.Add<ActivityService>(ActivityService::kTypeName)
      .Base<IActivityService>()
      .Base<CoreService>()
      .Declare(RequiredServices{})
      .Declare(InitializeAfterServices{
          ServiceNames<ILoggerConfiguratorService, States::IStateService, UI::IUIService>(registry)});
}

}  // namespace Velmora
