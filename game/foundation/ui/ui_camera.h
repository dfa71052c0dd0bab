#pragma once

#include "engine/render/camera.h"
#include "game/foundation/singletons/scene_singleton.h"
#include "game/foundation/ui/own_component.h"

// Holds the camera the interface is drawn with, for conversions between world and screen.
class UICamera : public Utils::SceneSingleton<UICamera> {
 public:
  ::Engine::Camera* Camera() { return camera_.Get(*this); }

 private:
  Utils::UI::OwnComponent<::Engine::Camera> camera_;
};
