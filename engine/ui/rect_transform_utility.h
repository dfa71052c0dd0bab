#pragma once

#include <optional>

#include "engine/math/vector.h"
#include "engine/ui/canvas.h"

namespace Engine {

class RectTransform;

// Conversions between screen pixels and element rectangles, for whichever canvas the element is on.
namespace RectTransformUtility {

// The ray through a screen point into the canvas's space: straight into the screen for screen-space
// canvases, the camera's ray for world-space ones (none without a camera).
std::optional<Ray> ScreenPointToRay(const Canvas& canvas, Vector2 screenPoint);
// Where the ray through the screen point meets the element's plane, in the element's own space.
// Poses are brought up to date first unless the caller has just done that for the whole canvas.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          bool posesCurrent = false);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, bool posesCurrent = false);
// The screen point of a world position on the element's canvas.
std::optional<Vector2> WorldToScreenPoint(const Canvas& canvas, Vector3 worldPosition);

}  // namespace RectTransformUtility

}  // namespace Engine
