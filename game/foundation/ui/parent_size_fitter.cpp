/*
 * Sizes the element each frame from its parent's rectangle, looking that rectangle up again only
 * when the parent changes.
 */
#include "game/foundation/ui/parent_size_fitter.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

void ParentSizeFitter::Update() {
  auto* rect = rect_.Get(*this);
  auto* parent = ParentRect();
  if (rect == nullptr || parent == nullptr) return;
  const auto size = parent->Rect().Size();
  rect->SetSizeWithCurrentAnchors(::Engine::RectAxis::Horizontal, size.x * sizeScale.x);
  rect->SetSizeWithCurrentAnchors(::Engine::RectAxis::Vertical, size.y * sizeScale.y);
}

::Engine::RectTransform* ParentSizeFitter::ParentRect() {
  auto* parent = GameObject().Transform().Parent();
  // The lookup is also retried while no rectangle is cached, so one added to the same parent later
  // is found.
  if (parent != parentTransform_.Get() || !parentRect_) {
    parentTransform_ = parent;
    parentRect_ = parent != nullptr ? parent->GameObject().GetComponent<::Engine::RectTransform>() : nullptr;
  }
  return parentRect_.Get();
}
