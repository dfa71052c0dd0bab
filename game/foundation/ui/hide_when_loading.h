#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"
#include "game/foundation/ui/loading_window.h"

// Takes its canvas down as soon as the loading window starts to show, and brings it back only once
// the loading window is fully hidden.
class HideWhenLoading : public ::Engine::Behaviour {
 public:
  HideWhenLoading() = default;
  HideWhenLoading(const HideWhenLoading& other) : Behaviour(other) {}

 protected:
  void Start() override;

 private:
  void Refresh();

  ::Engine::Ref<LoadingWindow> loadingWindow_;
  ::Engine::Ref<::Engine::Canvas> canvas_;
  ::Engine::Connection startShowing_;
  ::Engine::Connection hidden_;
};
