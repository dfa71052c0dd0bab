/*
 * Passes a changed colour on to each particle system in the list, skipping references that are
 * empty.
 */
#include "game/foundation/utils/color_component.h"

namespace Utils {

void ColorComponent::SetColor(const Engine::Color& color) {
  if (color == color_) return;
  color_ = color;
  for (auto& particle : particles) {
    if (auto* system = particle.Get()) system->main.startColor = Engine::MinMaxGradient(color);
  }
}

}  // namespace Utils
