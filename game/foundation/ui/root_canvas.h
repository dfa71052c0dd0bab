#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"
#include "game/foundation/ui/own_component.h"

// Marks a canvas as a root that others find by type.
class RootCanvas : public ::Engine::Behaviour {
 public:
  ::Engine::Canvas* Canvas() { return canvas_.Get(*this); }

 private:
  Utils::UI::OwnComponent<::Engine::Canvas> canvas_;
};
