/*
 * Finds the loading window and a child canvas in Start, then sets the canvas again on either of
 * two window events.
 */
#include "game/foundation/ui/hide_when_loading.h"

#include "engine/scene/scene_object.h"

void HideWhenLoading::Start() {
  loadingWindow_ = LoadingWindow::Instance();
  auto* window = loadingWindow_.Get();
  if (window == nullptr) return;
  canvas_ = GameObject().GetComponentInChildren<::Engine::Canvas>(true);
  startShowing_ = window->StartShowing.Connect([this](Utils::UI::Window&) { Refresh(); });
  hidden_ = window->Hidden.Connect([this](Utils::UI::Window&) { Refresh(); });
  // The window may be showing already, so its present state is applied without waiting for an
  // event.
  Refresh();
}

void HideWhenLoading::Refresh() {
  auto* window = loadingWindow_.Get();
  auto* canvas = canvas_.Get();
  if (window == nullptr || canvas == nullptr) return;
  canvas->SetEnabled(window->CurrentState() == Utils::UI::Window::State::Hidden);
}
