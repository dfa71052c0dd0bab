#include "game/foundation/ui/canvas_scale_helper.h"

#include "engine/ui/rect_transform.h"

void CanvasScaleHelper::Start() { StartRoutine(ApplyAtEndOfFrame()); }

::Engine::Routine CanvasScaleHelper::ApplyAtEndOfFrame() {
  co_await ::Engine::EndOfFrame{};
  // Routines outlive a disabled component; a helper switched off during its first frame must not
  // force anything.
  if (!Enabled()) co_return;
  auto& rect = ::Engine::EnsureRectTransform(GameObject());
  rect.SetAnchoredPosition(anchoredPosition);
  rect.SetSizeDelta(sizeDelta);
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
}
