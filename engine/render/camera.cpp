/*
 * Turns a camera's settings into matrices, coordinate conversions, rays and a view record for the
 * renderer, and finds cameras through the current render registry. Pixel size comes first: aspect,
 * half extents and projection derive from the target's size and the clamped rect. These are worked
 * out anew on each call, so a resize or a changed setting shows at once. Screen conversions go
 * through viewport space, where the projection maths is done.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/render/render_registry.h"

namespace Engine {

// Goes by registry order, not depth, when several cameras carry the tag. The list is pruned before
// its entries are dereferenced.
Camera* Camera::Main() {
  auto& registry = RenderRegistry::Current();
  RenderRegistry::Prune(registry.cameras);
  for (const auto& camera : registry.cameras) {
    if (camera->IsActiveAndEnabled() && camera->CompareTag(kMainCameraTag)) return camera.Get();
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  auto& registry = RenderRegistry::Current();
  RenderRegistry::Prune(registry.cameras);
  std::vector<Camera*> cameras;
  for (const auto& camera : registry.cameras) {
    if (camera->IsActiveAndEnabled()) cameras.push_back(camera.Get());
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void Camera::OnEnable() { RenderRegistry::Current().Add(RenderRegistry::Current().cameras, this); }
void Camera::OnDisable() { RenderRegistry::Current().Remove(RenderRegistry::Current().cameras, this); }

// Fractions of a pixel are cut off, but the result is at least 1 because PixelRect keeps one
// pixel.
int Camera::PixelWidth() const { return static_cast<int>(PixelRect().z); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().w); }

// Returns x, y, width and height in pixels. Edges are clamped rather than the size, so a rect from
// -0.5 to 0.5 across a 1920 pixel target gives x 0 and width 960: the part outside is cut off, not
// shifted in.
glm::vec4 Camera::PixelRect() const {
  const float fullWidth = static_cast<float>(targetTexture ? targetTexture->Width() : Screen::Width());
  const float fullHeight = static_cast<float>(targetTexture ? targetTexture->Height() : Screen::Height());
  const float x0 = Mathf::Clamp01(rect.XMin()), x1 = Mathf::Clamp01(rect.XMax());
  const float y0 = Mathf::Clamp01(rect.YMin()), y1 = Mathf::Clamp01(rect.YMax());
  // A rect squeezed to nothing still keeps one pixel, so conversions never divide by zero.
  return {x0 * fullWidth, y0 * fullHeight, std::max(1.0f, (x1 - x0) * fullWidth), std::max(1.0f, (y1 - y0) * fullHeight)};
}

float Camera::Aspect() const {
  const auto r = PixelRect();
  return r.z / r.w;
}

// With a 60 degree view and a 16:9 rect, half the height is tan(30°) = 0.577 and half the width
// 0.577 * 1.778 = 1.026.
glm::vec2 Camera::HalfExtents() const {
  if (orthographic) return {orthographicSize * Aspect(), orthographicSize};
  const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * Aspect(), halfHeight};
}

glm::mat4 Camera::WorldToCameraMatrix() const {
  // Scale on the camera's object must not squash the view, so only position and rotation count.
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), Transform().Position()) * glm::mat4_cast(Transform().Rotation());
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const auto h = HalfExtents();
    // Left-handed with depth in -1..1, to match a view that looks along +z; the frustum planes
    // rely on the same depth range.
    return glm::orthoLH_NO(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const glm::vec3 v = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
  const glm::vec2 h = HalfExtents();
  // A point in the camera's own plane has no perspective projection; keep it finite on the far side.
  const float w = orthographic ? 1.0f : (std::abs(v.z) < 1e-7f ? 1e-7f : v.z);
  // Dividing by the half extents at the point's depth puts the view's edges at -1 and 1. At 60
  // degrees, a point 10 in front and 5.77 up gives 1, so viewport y is 1. Behind the camera a
  // perspective w is negative and mirrors x and y, so callers must look at the sign of the
  // returned z.
  const glm::vec2 ndc(v.x / (h.x * w), v.y / (h.y * w));
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

// Undoes WorldToViewportPoint. The z is depth along the forward axis, not distance along a ray; in
// perspective a z of 0 yields the camera's position whatever x and y are.
glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
  const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
  const glm::vec2 h = HalfExtents();
  const float w = orthographic ? 1.0f : viewport.z;
  const glm::vec3 v(ndc.x * h.x * w, ndc.y * h.y * w, viewport.z);
  return Transform().Position() + Transform().Rotation() * v;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
  const auto r = PixelRect();
  return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
  const auto r = PixelRect();
  return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// Orthographic rays are parallel and differ only in origin. In perspective, the same viewport
// point at the near and far planes gives the direction, so the two planes must differ.
Ray Camera::ViewportPointToRay(glm::vec3 viewport) const {
  const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return {nearPoint, Transform().Forward()};
  const glm::vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

RenderFrame::View Camera::ToView() const {
  RenderFrame::View view;
  view.view = WorldToCameraMatrix();
  view.projection = ProjectionMatrix();
  view.pixelRect = PixelRect();
  view.clearFlags = clearFlags;
  view.background = backgroundColor;
  view.target = targetTexture;
  view.position = Transform().Position();
  view.forward = Transform().Forward();
  view.nearClip = nearClipPlane;
  view.farClip = farClipPlane;
  view.cullingMask = cullingMask;
  view.orthographic = orthographic;
  return view;
}

}  // namespace Engine
