#include "game/foundation/ui/input_blocker_script.h"

#include "engine/scene/scene_functions.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

InputBlockerScript* InputBlockerScript::Instance() {
  return instance_.Get();
}

void InputBlockerScript::BlockInput(bool block) {
  if (auto* target = blockObject.Get()) target->SetActive(block);
}

void InputBlockerScript::Start() {
  // Last among its siblings it is drawn, and hit, over all of them.
  GameObject().Transform().SetAsLastSibling();
  BlockInput(false);
}
