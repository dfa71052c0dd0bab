#include "engine/ui/raw_image.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/texture_image.h"

namespace Engine {

void RawImage::SetNativeSize() {
  if (!texture) return;
  auto& rect = GetRectTransform();
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta({std::round(texture->width * uvRect.width), std::round(texture->height * uvRect.height)});
}

void RawImage::OnPopulateMesh(UiMesh& mesh) const { mesh.AddQuad(GetRectTransform().Rect(), uvRect, color); }

}  // namespace Engine
