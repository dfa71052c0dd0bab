/*
 * Supplies a textured element's native size, texture source and quad, with the render texture
 * taking precedence when both textures are set.
 */
#include "engine/ui/raw_image.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/texture_image.h"

namespace Engine {

void RawImage::SetNativeSize() {
  if (!texture && !renderTexture) return;
  const float width = static_cast<float>(renderTexture ? renderTexture->Width() : texture->width);
  const float height = static_cast<float>(renderTexture ? renderTexture->Height() : texture->height);
  auto& rect = GetRectTransform();
  // With both anchors at one point the size delta is the whole size, whatever the parent measures.
  rect.SetAnchorMax(rect.AnchorMin());
  // A texture 256 pixels wide with a region width of 0.5 gives 128.
  rect.SetSizeDelta({std::round(width * uvRect.width), std::round(height * uvRect.height)});
}

std::vector<TextureSource> RawImage::TextureSources() const {
  if (renderTexture) return {TextureSource{nullptr, renderTexture, false}};
  return {TextureSource{texture, nullptr, false}};
}

void RawImage::OnPopulateMesh(UiMesh& mesh) const { mesh.AddQuad(GetRectTransform().Rect(), uvRect, color); }

bool RawImage::DescribeMesh(MeshInputs& inputs) const {
  DescribeRectAndColor(inputs);
  inputs.Add(uvRect);
  return true;
}

}  // namespace Engine
