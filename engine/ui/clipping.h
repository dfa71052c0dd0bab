#pragma once

#include <optional>

#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

class SceneObject;
class RectTransform;

// A component that limits where the elements below it can be seen and hit (Mask, RectMask2D).
class IClipper {
 public:
  virtual ~IClipper() = default;
  // Whether it clips now (enabled, active).
  virtual bool Clips() const = 0;
  virtual const RectTransform& ClipRectTransform() const = 0;
};

namespace Clipping {
// Whether every clipper above the object lets the screen point through.
bool AllowsScreenPoint(const SceneObject& object, Vector2 screenPoint, bool posesCurrent = false);
// The intersection of the clippers' rectangles above the object, in the root canvas's own space;
// none when nothing clips it. An empty intersection has zero size.
std::optional<Rect> ClipRect(const SceneObject& object);
}  // namespace Clipping

}  // namespace Engine
