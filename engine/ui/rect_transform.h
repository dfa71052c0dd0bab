#pragma once

#include <array>

#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace Engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Bottom, Top };

// The rectangle of a user-interface element, kept beside the object's Transform. The rectangle is
// defined against the parent's rectangle: the anchors are fractions of the parent's size, the size
// delta is what the rectangle adds to the span between the anchors, and the anchored position places
// the pivot relative to the anchor reference point (the anchors lerped by the pivot).
//
// The Transform's local x and y follow from those values and the parent's rectangle; they are
// written whenever a value here changes and again whenever a pose is read through this class, so a
// parent that resized since is always taken into account. Without a parent rectangle (a world-space
// canvas, a canvas root) the local position is left to whoever places the object.
class RectTransform : public Component {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other)
      : Component(other),
        anchorMin_(other.anchorMin_),
        anchorMax_(other.anchorMax_),
        pivot_(other.pivot_),
        anchoredPosition_(other.anchoredPosition_),
        sizeDelta_(other.sizeDelta_) {}

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 value);
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 value);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value);
  // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right one.
  Vector2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  void SetOffsetMin(Vector2 value);
  Vector2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_); }
  void SetOffsetMax(Vector2 value);
  // Anchors and pivot to one point, keeping the rectangle's size (a convenience for builders).
  void SetAnchorsAndPivot(Vector2 anchor, Vector2 pivot);
  // Fill the parent: anchors 0..1 and no offsets.
  void Stretch();

  // The rectangle in the element's own space: the pivot is the origin.
  Engine::Rect Rect() const;
  // Keeps the anchors and changes the size delta so the rectangle has the size on that axis.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Pins the rectangle to one edge of the parent with the inset from that edge and the size along it.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  RectTransform* ParentRect() const;
  // Writes the Transform's local x and y from these values and the parent's rectangle, for this
  // element and its ancestors (so world poses read afterwards are current).
  void ApplyUpwards() const;
  // The same for this element and every element below it, parents first.
  void ApplyTree() const;
  // This element's ancestors, itself and the active elements below it: what a pointer can hit
  // there, without the hidden parts of the tree.
  void ApplyActiveTree() const;

 private:
  void Apply() const;
  // The same against a parent rectangle already known.
  void ApplyIn(const Engine::Rect& parentRect) const;
  Engine::Rect RectIn(Vector2 parentSize) const;
  void ApplyTreeFromHere(bool activeOnly) const;
  void ApplyTreeBelow(const Engine::Rect* parentRect, bool activeOnly) const;

  // The parent's rectangle is asked for on every read; remembering it saves a component search.
  // The Ref goes empty with the component, and a reparent is caught by comparing its transform.
  mutable Ref<RectTransform> parentCache_;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

// The object's RectTransform, added when it has none.
RectTransform& EnsureRectTransform(SceneObject& object);

}  // namespace Engine
