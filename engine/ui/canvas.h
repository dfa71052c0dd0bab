#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/ray.h"
#include "engine/scene/behaviour.h"

namespace Engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// How a canvas that is placed in the world finds what lies under a screen point. The scene's camera
// component provides these; without them a world-space canvas cannot be hit by a pointer.
struct CanvasCamera {
  std::function<std::optional<Ray>(Vector2)> screenPointToRay;
  std::function<std::optional<Vector2>(Vector3)> worldToScreenPoint;
  // The camera that draws a screen-space camera canvas; empty draws it as an overlay.
  Ref<Camera> camera;

  explicit operator bool() const { return static_cast<bool>(screenPointToRay); }

  // Reads the camera while it lives; once it is destroyed nothing can be hit through it.
  static CanvasCamera From(Camera& camera);
};

// The root of a user interface: the elements below it are laid out, drawn and hit together.
//
// A screen-space root canvas takes the screen's size divided by its scale factor as its own size and
// is scaled back up, so its world space is screen pixels (origin bottom left). A screen-space camera
// canvas is laid out exactly like an overlay (it covers the camera's view at its plane distance) and
// is hit in screen pixels the same way; only its drawing differs. A world-space canvas keeps the
// size and pose its builder gave it.
class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  int sortingLayerID = 0;
  // A nested canvas sorts with its own order instead of its root's.
  bool overrideSorting = false;
  float planeDistance = 100.0f;
  // Sprite pixels per canvas unit at a sprite's own pixels-per-unit; the scaler sets it.
  float referencePixelsPerUnit = 100.0f;
  CanvasCamera worldCamera;

  float ScaleFactor() const { return scaleFactor_; }
  // Sizes of 0 or less are refused (error log): the canvas would have an infinite size.
  void SetScaleFactor(float scale);

  bool IsRootCanvas() const;
  Canvas& RootCanvas();
  // The order this canvas's elements sort with: its own when it is a root or overrides, else its
  // parent canvas's.
  int EffectiveSortingOrder() const;
  bool IsScreenSpace() const { return RootCanvasConst().renderMode != RenderMode::WorldSpace; }

  RectTransform& GetRectTransform() const;

  // Drives a screen-space root's rectangle from the screen size and scale factor.
  void UpdateRootRect();
  // Lays out every element under this root canvas and writes their poses.
  void UpdateCanvas();
  // UpdateCanvas on every enabled root canvas, now.
  static void ForceUpdateCanvases();

  // The active graphics this canvas draws, in draw order (later ones over earlier ones). Nested
  // canvases draw their own and are left out.
  std::vector<Graphic*> GraphicsInDrawOrder() const;

  // The canvas the object belongs to: the nearest enabled one on it or above it.
  static Canvas* Of(const SceneObject& object);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  const Canvas& RootCanvasConst() const;
  Canvas* ParentCanvas() const;

  float scaleFactor_ = 1.0f;
};

}  // namespace Engine
