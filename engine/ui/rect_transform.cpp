/*
 * Keeps an element's rectangle as anchors, pivot, anchored position and size delta, and derives
 * the Transform's local x and y from them and the parent's rectangle. A setter stores its value
 * and applies it to this element alone; the elements below catch up through ApplyUpwards or one of
 * the tree walks. The resulting size is not stored: Rect asks the parent, which asks its own,
 * until an element has no parent rectangle.
 */
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

namespace Engine {

void RectTransform::SetAnchorMin(Vector2 value) {
  anchorMin_ = value;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 value) {
  anchorMax_ = value;
  Apply();
}
void RectTransform::SetPivot(Vector2 value) {
  pivot_ = value;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  anchoredPosition_ = value;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 value) {
  sizeDelta_ = value;
  Apply();
}

void RectTransform::SetOffsetMin(Vector2 value) {
  // Moves the lower-left corner and leaves the upper-right one in place. With a pivot of 0.5, a
  // change of 10 takes 10 off the size and adds 5 to the position, so OffsetMax comes out the
  // same.
  const Vector2 change = value - OffsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += change * (Vector2(1.0f) - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  // The mirror case: the size grows by the change and the lower-left corner stays.
  const Vector2 change = value - OffsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += change * pivot_;
  Apply();
}

void RectTransform::SetAnchorsAndPivot(Vector2 anchor, Vector2 pivot) {
  anchorMin_ = anchor;
  anchorMax_ = anchor;
  pivot_ = pivot;
  Apply();
}

void RectTransform::Stretch() {
  anchorMin_ = Vector2(0.0f);
  anchorMax_ = Vector2(1.0f);
  anchoredPosition_ = Vector2(0.0f);
  sizeDelta_ = Vector2(0.0f);
  Apply();
}

RectTransform* RectTransform::ParentRect() const {
  auto* parent = Transform().Parent();
  if (parent == nullptr) return nullptr;
  if (auto* cached = parentCache_.Get(); cached != nullptr && &cached->Transform() == parent) return cached;
  auto* found = parent->GameObject().GetComponent<RectTransform>();
  parentCache_ = found;
  return found;
}

Engine::Rect RectTransform::Rect() const {
  // Without a parent rectangle the parent size counts as zero, which leaves the size delta as the
  // whole size.
  Vector2 parentSize(0.0f);
  if (auto* parent = ParentRect()) parentSize = parent->Rect().Size();
  return RectIn(parentSize);
}

Engine::Rect RectTransform::RectIn(Vector2 parentSize) const {
  // In a parent 800 wide, anchors at 0.25 and 0.75 with a delta of -20 give 400 - 20 = 380.
  const Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Vector2 position = -pivot_ * size;
  return {position.x, position.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = static_cast<int>(axis);
  float parentSize = 0.0f;
  if (auto* parent = ParentRect()) parentSize = parent->Rect().Size()[i];
  // Solves the size formula for the delta: a size of 300 in a parent of 800 with anchors 0 and 0.5
  // needs 300 - 400 = -100.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const int axis = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
  const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // The position is that of the pivot, so the part of the size between edge and pivot is added to
  // the inset. For inset 10, size 100 and pivot 0.5 it is 60 from the left edge and -60 from the
  // right one.
  anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const auto r = Rect();
  return {Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0), Vector3(r.XMax(), r.YMax(), 0),
          Vector3(r.XMax(), r.YMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  // An ancestor may have resized since the last write, so the chain is brought up to date before
  // the world matrix is read.
  ApplyUpwards();
  auto corners = GetLocalCorners();
  const glm::mat4 toWorld = Transform().LocalToWorldMatrix();
  for (auto& corner : corners) corner = Vector3(toWorld * glm::vec4(corner, 1.0f));
  return corners;
}

void RectTransform::Apply() const {
  auto* parent = ParentRect();
  if (parent == nullptr) return;
  ApplyIn(parent->Rect());
}

void RectTransform::ApplyIn(const Engine::Rect& parentRect) const {
  // The parent's rectangle is measured from the parent's pivot, so the reference point is already
  // in its local space: a parent 200 wide with pivot 0.5 starts at -100, which is where anchors of
  // 0 land.
  const Vector2 reference = parentRect.Position() + parentRect.Size() * glm::mix(anchorMin_, anchorMax_, pivot_);
  const Vector2 local = reference + anchoredPosition_;
  auto& transform = Transform();
  const Vector3 current = transform.LocalPosition();
  if (current.x != local.x || current.y != local.y) transform.SetLocalPosition({local.x, local.y, current.z});
}

void RectTransform::ApplyUpwards() const {
  // Parents first: a child's position does not depend on the parent's position, only on its rect,
  // but the world matrix read afterwards needs every level written.
  if (auto* parent = ParentRect()) parent->ApplyUpwards();
  Apply();
}

void RectTransform::ApplyTree() const { ApplyTreeFromHere(false); }

void RectTransform::ApplyActiveTree() const {
  // The walk below starts at this element, so the ancestors have to be written separately.
  ApplyUpwards();
  ApplyTreeFromHere(true);
}

void RectTransform::ApplyTreeFromHere(bool activeOnly) const {
  auto* parent = ParentRect();
  if (parent == nullptr) {
    ApplyTreeBelow(nullptr, activeOnly);
    return;
  }
  const Engine::Rect parentRect = parent->Rect();
  ApplyTreeBelow(&parentRect, activeOnly);
}

void RectTransform::ApplyTreeBelow(const Engine::Rect* parentRect, bool activeOnly) const {
  // Each level's rectangle is handed down instead of asked for again, which would walk up to the
  // root from every element (the same values, computed once per element).
  if (parentRect != nullptr) ApplyIn(*parentRect);
  const Engine::Rect own = RectIn(parentRect != nullptr ? parentRect->Size() : Vector2(0.0f));
  auto& transform = Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    auto& child = transform.GetChild(i).GameObject();
    if (activeOnly && !child.ActiveInHierarchy()) continue;
    if (auto* childRect = child.GetComponent<RectTransform>()) childRect->ApplyTreeBelow(&own, activeOnly);
  }
}

RectTransform& EnsureRectTransform(SceneObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
  return object.AddComponent<RectTransform>();
}

}  // namespace Engine
