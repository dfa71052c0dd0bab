#pragma once

#include "engine/ui/canvas_scaler.h"
#include "game/foundation/singletons/scene_singleton.h"
#include "game/foundation/ui/own_component.h"

// Holds the main canvas's scaler, so screens can turn screen distances into reference units.
class MainCanvasScaller : public Utils::SceneSingleton<MainCanvasScaller> {
 public:
  ::Engine::CanvasScaler* CanvasScaler() { return scaler_.Get(*this); }

 private:
  Utils::UI::OwnComponent<::Engine::CanvasScaler> scaler_;
};
