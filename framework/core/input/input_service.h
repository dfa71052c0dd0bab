#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "framework/core/input/i_input_service.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora::Input {

// Keeps the persistent "Event System" object, with the user interface's event system and its
// default input module configured from "inputConfig", while the service is initialised.
class InputService final : public CoreService, public IInputService {
 public:
  static constexpr const char* kTypeName = "Velmora.Input.InputService";
  static constexpr const char* kObjectName = "Event System";

  InputService() = default;
  // A service dropped without being deinitialised (a start tried again) takes its object along.
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  Engine::SceneObject* EventSystemObject() const { return eventSystem_.Get(); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  Engine::Ref<Engine::SceneObject> eventSystem_;
};

// The input module's types: the service and its configuration node.
void RegisterInputModule(TypeRegistry& registry);

}  // namespace Velmora::Input
