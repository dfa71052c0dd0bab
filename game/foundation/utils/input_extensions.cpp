/*
 * Divides the mouse position by the screen size, so x = 960 on a 1920-wide screen gives 0.5.
 */
#include "game/foundation/utils/input_extensions.h"

#include "engine/input/input.h"
#include "engine/input/screen.h"

namespace Utils {

glm::vec2 InputExtensions::GetMousePositionRelativeToScreen() {
  const auto position = Engine::Input::MousePosition();
  // The shares are not clamped to 0..1.
  return {position.x / static_cast<float>(Engine::Screen::Width()), position.y / static_cast<float>(Engine::Screen::Height())};
}

}  // namespace Utils
