#pragma once

#include <glm/vec2.hpp>

namespace Utils {

class InputExtensions {
 public:
  // The pointer as a share of the screen's width and height.
  static glm::vec2 GetMousePositionRelativeToScreen();
};

}  // namespace Utils
