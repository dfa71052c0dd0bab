/*
 * Tests whether the pointer is over the interface by raycasting from one screen position.
 */
#include "game/foundation/ui/ui_utils.h"

#include "engine/input/input.h"
#include "engine/scene/event_system.h"

bool UIUtils::IsPointerOverUiObject() {
  auto* eventSystem = ::Engine::EventSystem::Current();
  if (eventSystem == nullptr) return false;
  // With several fingers down, only touch 0 counts.
  const ::Engine::Vector2 position = ::Engine::Input::TouchCount() > 0
                                         ? ::Engine::Input::GetTouch(0).position
                                         : ::Engine::Vector2(::Engine::Input::MousePosition());
  return !eventSystem->RaycastAll(position).empty();
}
