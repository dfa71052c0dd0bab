/*
 * Stores one pose at a time, each save replacing the last; reverting keeps it for further use.
 */
#include "game/foundation/utils/smart_transform.h"

namespace Utils {

void SmartTransform::SaveTransform() { savedTransform = TransformUtils::Copy(Transform()); }

void SmartTransform::Revert() {
  if (savedTransform) TransformUtils::CopyTo(*savedTransform, Transform());
}

void SmartTransform::Awake() {
  if (RevertOnAwake) Revert();
}

}  // namespace Utils
