/*
 * Builds the user interface's event system from configuration and ties its lifetime to the
 * service. Initialisation reads the input node, creates one scene object that outlives scene
 * changes, adds the event system and input module to it and copies the node's values across. The
 * object is then held through a reference, which both ways of ending the service consult before
 * destroying it. The registration function describes the node's fields and the service's place in
 * the start order.
 */
#include "framework/core/input/input_service.h"

#include "engine/scene/event_system.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/scene/world.h"
#include "framework/core/core.h"
#include "framework/core/input/input_config_node.h"
#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"

namespace Velmora::Input {

void InputService::OnInitialize() {
  std::shared_ptr<Config> config = Core::Config();
  // Without a Config, or when it yields no node, a default-constructed node stands in, so the drag
  // threshold is 10 pixels and the repeat delay 0.5.
  auto node = config ? config->GetDeserializedPropertyTree<InputConfigNode>(InputConfigNode::kKey) : nullptr;
  if (!node) node = std::make_shared<InputConfigNode>();

  Engine::SceneObject& object = Engine::SceneObject::Create(kObjectName);
  Engine::SceneManager::DontDestroyOnLoad(object);
  auto& eventSystem = object.AddComponent<Engine::EventSystem>();
  eventSystem.sendNavigationEvents = node->sendNavigationEvents;
  eventSystem.pixelDragThreshold = node->pixelDragThreshold;
  auto& module = object.AddComponent<Engine::StandaloneInputModule>();
  module.horizontalAxis = node->horizontalAxis;
  module.verticalAxis = node->verticalAxis;
  module.submitButton = node->submitButton;
  module.cancelButton = node->cancelButton;
  module.inputActionsPerSecond = node->inputActionsPerSecond;
  module.repeatDelay = node->repeatDelay;
  eventSystem_ = &object;
}

InputService::~InputService() {
  // After OnDeinitialize the reference is empty, so nothing is destroyed twice. The world check
  // covers a service that outlives the world, and the queue check an object already on its way
  // out.
  Engine::SceneObject* object = eventSystem_.Get();
  if (object != nullptr && Engine::World::TryCurrent() != nullptr && !object->IsDestroyQueued()) Engine::Destroy(*object);
}

void InputService::OnDeinitialize() {
  if (Engine::SceneObject* object = eventSystem_.Get()) Engine::Destroy(*object);
  // Clearing the reference leaves the destructor nothing to destroy.
  eventSystem_.Reset();
}

void RegisterInputModule(TypeRegistry& registry) {
  // A new setting needs an entry here as well as a copy in OnInitialize.
  registry.Add<InputConfigNode>("Velmora.Input.InputConfigNode")
      .Base<ConfigNode>()
      .Field("sendNavigationEvents", &InputConfigNode::sendNavigationEvents)
      .Field("pixelDragThreshold", &InputConfigNode::pixelDragThreshold)
      .Field("horizontalAxis", &InputConfigNode::horizontalAxis)
      .Field("verticalAxis", &InputConfigNode::verticalAxis)
      .Field("submitButton", &InputConfigNode::submitButton)
      .Field("cancelButton", &InputConfigNode::cancelButton)
      .Field("inputActionsPerSecond", &InputConfigNode::inputActionsPerSecond)
      .Field("repeatDelay", &InputConfigNode::repeatDelay);
  registry.Add<InputService>(InputService::kTypeName)
      .Base<IInputService>()
      .Base<CoreService>()
      .Declare(RequiredServices{})
      .Declare(InitializeAfterServices{ServiceNames<ILoggerConfiguratorService>(registry)});
}

}  // namespace Velmora::Input
