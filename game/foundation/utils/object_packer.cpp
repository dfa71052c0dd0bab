#include "game/foundation/utils/object_packer.h"

#include <vector>

#include "game/foundation/utils/transform_extensions.h"

namespace Utils {

void ObjectPacker::Pack() {
  auto& self = Transform();
  // The children list changes as they move; walk the ones there were at the start.
  const auto children = TransformExtensions::GetChildren(self);
  for (auto* child : children) {
    auto& pack = Engine::SceneObject::Create(kPackedPrefix + child->GameObject().Name());
    auto& packTransform = pack.Transform();
    packTransform.SetParent(child->Parent(), false);
    packTransform.SetLocalPosition(child->LocalPosition());
    packTransform.SetLocalRotation(child->LocalRotation());
    packTransform.SetLocalScale(child->LocalScale());
    packTransform.SetSiblingIndex(child->GetSiblingIndex());
    child->SetParent(&packTransform, false);
    TransformExtensions::ResetLocalPositionAndRotation(*child);
  }
}

}  // namespace Utils
