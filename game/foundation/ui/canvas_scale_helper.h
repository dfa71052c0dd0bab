#pragma once

#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

// Forces its element's rectangle once, at the end of its first frame, after that frame's layout
// has run; with the defaults the element fills its parent.
class CanvasScaleHelper : public ::Engine::Behaviour {
 public:
  ::Engine::Vector2 anchoredPosition{0.0f, 0.0f};
  ::Engine::Vector2 sizeDelta{0.0f, 0.0f};
  ::Engine::Vector2 anchorMin{0.0f, 0.0f};
  ::Engine::Vector2 anchorMax{1.0f, 1.0f};

 protected:
  void Start() override;

 private:
  ::Engine::Routine ApplyAtEndOfFrame();
};
