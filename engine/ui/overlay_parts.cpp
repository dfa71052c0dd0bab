/*
 * Builds interface objects from code: a root that carries a canvas, its scaler and a raycaster,
 * children placed under a parent, and text labels added to an object. Each function returns a
 * reference to what it made, so a caller goes from root to child to label.
 */
#include "engine/ui/overlay_parts.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine::OverlayParts {

Engine::SceneObject& MakeRoot(const std::string& name, int sortingOrder, Engine::Vector2 referenceResolution) {
  auto& root = Engine::SceneObject::Create(name);
  auto& canvas = root.AddComponent<Engine::Canvas>();
  canvas.renderMode = Engine::RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = sortingOrder;
  auto& scaler = root.AddComponent<Engine::CanvasScaler>();
  scaler.uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = referenceResolution;
  scaler.matchWidthOrHeight = 0.5f;
  root.AddComponent<Engine::GraphicRaycaster>();
  return root;
}

Engine::SceneObject& MakeChild(Engine::SceneObject& parent, const std::string& name, Engine::Vector2 centre,
                               Engine::Vector2 size) {
  auto& object = Engine::SceneObject::Create(name);
  // The parent comes first, because a RectTransform writes its local position only when it has a
  // parent rectangle to measure against.
  object.Transform().SetParent(&parent.Transform(), false);
  auto& rect = Engine::EnsureRectTransform(object);
  // With the default anchors and pivot of 0.5 this is the offset from the parent's centre to the
  // child's.
  rect.SetAnchoredPosition(centre);
  rect.SetSizeDelta(size);
  return object;
}

Engine::Text& AddText(Engine::SceneObject& object, const std::string& text, float size, Engine::Color color) {
  auto& label = object.AddComponent<Engine::Text>();
  label.SetText(text);
  label.Settings().fontSize = size;
  label.color = color;
  label.Settings().alignment = Engine::TextAnchor::MiddleCenter;
  label.Settings().richText = false;
  label.raycastTarget = false;
  return label;
}

}  // namespace Engine::OverlayParts
