#pragma once

#include <glm/glm.hpp>

namespace Engine {
class RectTransform;
}

namespace Game::UI {

// The anchored position that puts the element's pivot at a world point (in the plane of its
// parent). Interface elements are moved through their anchored position: the canvas lays the
// Transform out from it every frame, so a move of the Transform alone would not last.
glm::vec2 AnchoredPositionAt(::Engine::RectTransform& rect, glm::vec3 world);

}  // namespace Game::UI
