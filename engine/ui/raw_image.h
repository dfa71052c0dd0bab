#pragma once

#include <memory>

#include "engine/math/rect.h"
#include "engine/ui/graphic.h"

namespace Engine {

// A texture drawn in the element's rectangle through a region of it.
class RawImage : public Graphic {
 public:
  std::shared_ptr<const TextureImage> texture;
  Engine::Rect uvRect{0, 0, 1, 1};

  // The texture region's pixel size.
  void SetNativeSize() override;
  std::shared_ptr<const TextureImage> MainTexture() const override { return texture; }

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
};

}  // namespace Engine
