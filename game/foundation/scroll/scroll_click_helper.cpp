/*
 * Passes a button's click on as clickEvent unless the pointer was dragged too far. Update tracks
 * the press and clears canClick_ on a long drag, Clicked reads that flag, and LateUpdate sets it
 * again on release, ready for the next press.
 */
#include "game/foundation/scroll/scroll_click_helper.h"

#include <glm/geometric.hpp>

#include "engine/core/delegate.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace Utils::UI {

void ScrollClickHelper::Awake() {
  auto* button = GetComponent<Engine::Button>();
  if (button == nullptr) button = &GameObject().AddComponent<Engine::Button>();
  button->onClick += Engine::Bind(this, &ScrollClickHelper::Clicked);
}

void ScrollClickHelper::OnDestroy() {
  if (auto* button = GetComponent<Engine::Button>()) button->onClick -= Engine::Bind(this, &ScrollClickHelper::Clicked);
}

void ScrollClickHelper::Update() {
  mousePos_ = glm::vec2(Engine::Input::MousePosition());
  if (Engine::Input::GetMouseButtonDown(0)) {
    startTouchPos_ = mousePos_;
    touchDown_ = true;
  }
  // A press at (100, 100) moved to (100, 160) has travelled 60, more than 50, and blocks the
  // click.
  if (Engine::Input::GetMouseButton(0) && touchDown_ && glm::distance(mousePos_, startTouchPos_) > kDragDistance) {
    canClick_ = false;
    touchDown_ = false;
  }
}

void ScrollClickHelper::LateUpdate() {
  if (!Engine::Input::GetMouseButtonUp(0)) return;
  touchDown_ = false;
  canClick_ = true;
}

void ScrollClickHelper::Clicked() {
  if (canClick_) clickEvent.Raise();
}

}  // namespace Utils::UI
