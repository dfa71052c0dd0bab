#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/sprite.h"

namespace Engine {

// A sprite drawn in the element's rectangle: stretched, sliced by its borders, repeated at its own
// size (tiled, inside the sliced frame when it has borders), or partly filled.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Horizontal: Left, Right. Vertical: Bottom, Top. Radial90: corners BottomLeft, TopLeft, TopRight,
  // BottomRight. Radial180 and Radial360: edges Bottom, Left, Top, Right.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin180 { Bottom, Left, Top, Right };
  using Origin360 = Origin180;

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  // The meaning follows fillMethod (see the enums above).
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  float pixelsPerUnitMultiplier = 1.0f;

  // Sprite pixels per canvas unit.
  float PixelsPerUnit() const;
  // The sprite's size in canvas units (the size delta stays when there is no sprite).
  void SetNativeSize() override;
  std::shared_ptr<const TextureImage> MainTexture() const override;

  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0.0f; }
  float MinHeight() const override { return 0.0f; }

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
  bool DescribeMesh(MeshInputs& inputs) const override;

 private:
  Rect DrawingRect() const;
  void PopulateSimple(UiMesh& mesh) const;
  void PopulateSliced(UiMesh& mesh) const;
  void PopulateTiled(UiMesh& mesh) const;
  void PopulateFilled(UiMesh& mesh) const;
};

}  // namespace Engine
