#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/ray.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"

namespace Engine {

// A view of the scene from the object's position, looking along its forward (+z) axis.
//
// Coordinates: screen points are pixels from the bottom-left corner of the camera's target (its
// render texture, else the screen), viewport points are the same in 0..1 of the camera's rect, and
// the z of both is the distance in front of the camera along its forward axis.
class Camera final : public Behaviour {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // The first enabled camera tagged "MainCamera"; null when there is none.
  static Camera* Main();
  // Every enabled camera, by depth (lower first; equal depths in the order they were enabled).
  static std::vector<Camera*> AllCameras();

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float depth = 0.0f;
  // Bit n set: objects on layer n are drawn by this camera.
  std::uint32_t cullingMask = ~0u;
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised part of the target drawn into
  std::shared_ptr<RenderTexture> targetTexture;

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  glm::mat4 WorldToCameraMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  // A ray from the near plane through the screen point.
  Ray ScreenPointToRay(glm::vec3 screen) const;
  Ray ViewportPointToRay(glm::vec3 viewport) const;

  RenderFrame::View ToView() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half extents of the view at one unit in front (perspective) or absolute (orthographic).
  glm::vec2 HalfExtents() const;
  glm::vec4 PixelRect() const;
};

}  // namespace Engine
