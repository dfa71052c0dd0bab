/*
 * Start either re-parents the object or records its position in the target's local space, which
 * Update then turns back into a world position.
 */
#include "game/foundation/utils/parent_changer.h"

namespace Utils {

void ParentChanger::Start() {
  auto* parent = OnStartTransformParent.Get();
  if (parent == nullptr) {
    SetEnabled(false);
    return;
  }
  if (!TrackParentPosition) {
    Transform().SetParent(parent);
    return;
  }
  localPoint_ = parent->InverseTransformPoint(Transform().Position());
  tracking_ = true;
}

void ParentChanger::Update() {
  // tracking_ tells that localPoint_ was recorded.
  if (!tracking_ || !TrackParentPosition) return;
  if (auto* parent = OnStartTransformParent.Get()) Transform().SetPosition(parent->TransformPoint(localPoint_));
}

}  // namespace Utils
