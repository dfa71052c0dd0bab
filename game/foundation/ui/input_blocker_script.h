#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/foundation/singletons/scene_instance.h"

// A full-screen catcher of touches over the whole interface, off until something blocks input.
class InputBlockerScript : public ::Engine::Behaviour {
 public:
  ::Engine::Ref<::Engine::SceneObject> blockObject;

  // Found in the loaded scenes and cached; null when there is none.
  static InputBlockerScript* Instance();
  void BlockInput(bool block);

 protected:
  void Start() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override { remap(blockObject); }

 private:
  static inline ::Utils::SceneInstance<InputBlockerScript> instance_;
};
