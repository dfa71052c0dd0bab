#pragma once

#include <glm/vec2.hpp>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Utils::UI {

// A button inside a scroll view that does not click when the press was the start of a drag: a
// pointer that travels more than kDragDistance pixels while pressed cancels the click.
class ScrollClickHelper : public Engine::Behaviour {
 public:
  static constexpr float kDragDistance = 50.0f;

  Engine::Event<> clickEvent;

  bool canClick() const { return canClick_; }
  void SetCanClick(bool value) { canClick_ = value; }
  void Clicked();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // The release is taken after the frame's clicks are delivered, so the click of a drag's release
  // still sees the drag.
  void LateUpdate() override;

 private:
  bool canClick_ = true;
  bool touchDown_ = false;
  glm::vec2 startTouchPos_{0.0f};
  glm::vec2 mousePos_{0.0f};
};

}  // namespace Utils::UI
