#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/raw_image.h"

namespace Utils::UI {

// Plays a sprite sheet on the interface image of its object by moving the image's texture window
// from cell to cell: left to right along a row, rows from the top, then round again. Every cell is
// shown for `duration` / (Rows x Columns) seconds.
class UIImageSpriteSheetAnimator : public Engine::Behaviour {
 public:
  int Columns = 1;
  int Rows = 1;
  float duration = 1.0f;

  int Column() const { return columnCounter_; }
  int Row() const { return rowCounter_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowCell();

  Engine::Ref<Engine::RawImage> image_;
  float columnStep_ = 1.0f;
  float rowStep_ = 1.0f;
  float cellDuration_ = 1.0f;
  int columnCounter_ = 0;
  int rowCounter_ = 0;
  float timeCounter_ = 0.0f;
};

}  // namespace Utils::UI
