/*
 * Switches a room object on or off according to whether the garage level is in its list. Init sets
 * the first state without an effect; later changes are either applied directly or queued with the
 * upgrade effect, which calls back to do the switch.
 */
#include "game/screens/garage/garadge_element.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/screens/garage/garadge_element_upgrade_effect.h"
#include "game/screens/garage/garadge_view.h"

namespace Game::Screens {

void GaradgeElement::Init(GaradgeView& view) {
  garadgeView_ = &view;
  // Looked up before SetActive below, because the search leaves out inactive objects.
  meshRenderer_ = GameObject().GetComponentInChildren<::Engine::MeshRenderer>(false);
  // Subscribed in the view's order, so the elements nearest the camera hear a change first.
  levelChanged_ = view.OnGaradgeLevelChanged.Connect(::Engine::Bind(this, &GaradgeElement::OnGaradgeLevelChanged));
  GameObject().SetActive(PresentAt(view.GaradgeLevel()));
}

bool GaradgeElement::PresentAt(std::int32_t level) const {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

void GaradgeElement::OnGaradgeLevelChanged(std::int32_t level) {
  const bool shown = GameObject().ActiveSelf();
  const bool present = PresentAt(level);
  // With levels {2, 3}, going from 1 to 2 shows the element, 2 to 3 stops here, and 3 to 4 hides
  // it.
  if (present == shown) return;
  const auto played = present ? &GaradgeElement::ShowPlayed : &GaradgeElement::HidePlayed;
  if (!useEffects) return (this->*played)();
  auto* renderer = meshRenderer_.Get();
  auto* effect = GaradgeElementUpgradeEffect::Instance();
  // Without a renderer to burst from, an element that plays effects keeps its set-up state.
  if (!renderer || !effect) return;
  ::Engine::Ref<GaradgeElement> self = this;
  // The callback runs some frames later, so it holds a reference and checks that the element still
  // exists.
  auto onPlay = [self, played] {
    if (auto* element = self.Get()) (element->*played)();
  };
  if (present) {
    effect->Show(*renderer, std::move(onPlay));
  } else {
    effect->Hide(*renderer, std::move(onPlay));
  }
}

void GaradgeElement::ShowPlayed() { GameObject().SetActive(true); }

void GaradgeElement::HidePlayed() { GameObject().SetActive(false); }

}  // namespace Game::Screens
