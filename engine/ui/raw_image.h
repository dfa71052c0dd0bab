#pragma once

#include <memory>

#include "engine/math/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Engine {

// A texture drawn in the element's rectangle through a region of it.
class RawImage : public Graphic {
 public:
  std::shared_ptr<const TextureImage> texture;
  // A texture the renderer keeps (a camera's render texture, a video player's target): shown
  // instead of `texture` while set.
  std::shared_ptr<const Texture> renderTexture;
  Engine::Rect uvRect{0, 0, 1, 1};

  // The texture region's pixel size.
  void SetNativeSize() override;
  std::shared_ptr<const TextureImage> MainTexture() const override { return renderTexture ? nullptr : texture; }
  std::vector<TextureSource> TextureSources() const override;

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
  bool DescribeMesh(MeshInputs& inputs) const override;
};

}  // namespace Engine
