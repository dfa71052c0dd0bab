/*
 * Shifts the image's uvRect over the texture one cell at a time. OnEnable finds the image and
 * derives the window size and time per cell, Update advances the counters, and ShowCell turns them
 * into an offset. New values for Columns, Rows or duration need another OnEnable to reach those
 * derived steps.
 */
#include "game/foundation/utils/ui_image_sprite_sheet_animator.h"

#include <algorithm>

#include "engine/time/time.h"

namespace Utils::UI {

void UIImageSpriteSheetAnimator::OnEnable() {
  image_ = GetComponent<Engine::RawImage>();
  auto* image = image_.Get();
  // Without a sheet to window over there is nothing to play.
  if (image == nullptr || image->texture == nullptr) {
    SetEnabled(false);
    return;
  }
  const int columns = std::max(Columns, 1);
  const int rows = std::max(Rows, 1);
  columnStep_ = 1.0f / static_cast<float>(columns);
  rowStep_ = 1.0f / static_cast<float>(rows);
  cellDuration_ = duration / static_cast<float>(columns * rows);
  image->uvRect.width = columnStep_;
  image->uvRect.height = rowStep_;
  // The counters are not reset, so enabling again resumes at the last cell.
  ShowCell();
}

void UIImageSpriteSheetAnimator::Update() {
  timeCounter_ += Engine::Time::DeltaTime();
  if (timeCounter_ >= cellDuration_) {
    timeCounter_ = 0.0f;
    if (++columnCounter_ >= std::max(Columns, 1)) {
      columnCounter_ = 0;
      if (++rowCounter_ >= std::max(Rows, 1)) rowCounter_ = 0;
    }
  }
  ShowCell();
}

// Texture rows count from the bottom, the sheet's rows from the top.
void UIImageSpriteSheetAnimator::ShowCell() {
  auto* image = image_.Get();
  if (image == nullptr) return;
  image->uvRect.x = columnStep_ * static_cast<float>(columnCounter_);
  // With 4 rows, row 0 gives y = 0.75 and row 3 gives 0.
  image->uvRect.y = 1.0f - rowStep_ * static_cast<float>(rowCounter_ + 1);
}

}  // namespace Utils::UI
