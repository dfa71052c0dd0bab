/*
 * Converts between screen points and element space. A screen point becomes a ray chosen by the
 * root canvas, the ray is met with the element's plane, and the meeting point is taken into the
 * element's local space, where the containment test compares it with the rectangle. A conversion
 * returns an empty optional when it has no answer, as for a world-space canvas without a camera.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace Engine::RectTransformUtility {

namespace {
// Screen-space canvases live in pixels around z = 0; start far enough in front of any element.
constexpr float kRayStart = -100000.0f;
constexpr float kParallelEpsilon = 1e-6f;
}  // namespace

std::optional<Ray> ScreenPointToRay(const Canvas& canvas, Vector2 screenPoint) {
  // Render mode and camera are read from the root canvas, so a nested canvas follows its root.
  const Canvas& root = const_cast<Canvas&>(canvas).RootCanvas();
  if (root.renderMode != RenderMode::WorldSpace) {
    return Ray{Vector3(screenPoint, kRayStart), Vector3(0.0f, 0.0f, 1.0f)};
  }
  if (!root.worldCamera) return std::nullopt;
  return root.worldCamera.screenPointToRay(screenPoint);
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          bool posesCurrent) {
  auto* canvas = Canvas::Of(rect.GameObject());
  if (canvas == nullptr) return std::nullopt;
  auto ray = ScreenPointToRay(*canvas, screenPoint);
  if (!ray) return std::nullopt;
  if (!posesCurrent) rect.ApplyUpwards();
  const auto& transform = rect.Transform();
  const Vector3 planePoint = transform.Position();
  const Vector3 normal = transform.Rotation() * Vector3(0.0f, 0.0f, -1.0f);
  const float facing = glm::dot(ray->direction, normal);
  // A ray running along the plane has no single meeting point, and the division below would blow
  // up.
  if (std::abs(facing) < kParallelEpsilon) return std::nullopt;
  // For a screen-space ray and an unrotated element at z = 0 this is -100000 / -1 = 100000, which
  // ends at z = 0.
  const float distance = glm::dot(planePoint - ray->origin, normal) / facing;
  const Vector3 world = ray->origin + ray->direction * distance;
  const Vector3 local = transform.InverseTransformPoint(world);
  return Vector2(local.x, local.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, bool posesCurrent) {
  auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, posesCurrent);
  // No meeting point counts as outside.
  return local && rect.Rect().Contains(*local);
}

std::optional<Vector2> WorldToScreenPoint(const Canvas& canvas, Vector3 worldPosition) {
  const Canvas& root = const_cast<Canvas&>(canvas).RootCanvas();
  if (root.renderMode != RenderMode::WorldSpace) return Vector2(worldPosition);
  if (!root.worldCamera.worldToScreenPoint) return std::nullopt;
  return root.worldCamera.worldToScreenPoint(worldPosition);
}

}  // namespace Engine::RectTransformUtility
