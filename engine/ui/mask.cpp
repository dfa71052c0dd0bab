/*
 * Masking needs an enabled mask and a graphic beside it.
 */
#include "engine/ui/mask.h"

#include "engine/ui/graphic.h"

namespace Engine {

bool Mask::MaskEnabled() const { return IsActiveAndEnabled() && GetComponent<Graphic>() != nullptr; }

}  // namespace Engine
