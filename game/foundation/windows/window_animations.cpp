/*
 * Builds one endlessly looping sequence on each show, with staggered swells followed by a rest,
 * and ends it on hide. Element references are resolved at each show, so destroyed ones drop out
 * without leaving a gap in the stagger.
 */
#include "game/foundation/windows/window_animations.h"

#include "engine/scene/ref_remap.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace Utils::UI {

WindowAnimations::WindowAnimations(const WindowAnimations& other)
    : Behaviour(other),
      animationElements(other.animationElements),
      animationFreeze(other.animationFreeze),
      elementDelay(other.elementDelay),
      elementDuration(other.elementDuration),
      animationScale(other.animationScale) {}

void WindowAnimations::RemapReferences(const ::Engine::RefRemap& remap) {
  Behaviour::RemapReferences(remap);
  remap(animationElements);
}

void WindowAnimations::OnShow() {
  // Completing the old pulse puts every element back at its rest scale before the new one starts.
  sequence_.Kill(true);
  std::vector<::Engine::Transform*> elements;
  for (const auto& element : animationElements) {
    if (auto* alive = element.Get()) elements.push_back(alive);
  }
  if (elements.empty()) return;

  sequence_ = ::Engine::Sequence::Create();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    elements[i]->SetLocalScale(glm::vec3(1.0f));
    auto swell = ::Engine::Tween::Scale(*elements[i], animationScale, elementDuration)
                     .SetLoops(2, ::Engine::LoopType::Yoyo)
                     .SetEase(::Engine::Ease::InSine);
    // With a delay of 0.1 and a duration of 0.2, three elements start at 0, 0.1 and 0.2; each
    // takes 0.4 out and back, so the last ends at 0.6.
    sequence_.Insert(elementDelay * static_cast<float>(i), swell);
  }
  // Scaling an element already at 1 to 1 moves nothing; it only holds the loop for
  // animationFreeze.
  sequence_.Append(::Engine::Tween::Scale(*elements.front(), glm::vec3(1.0f), animationFreeze));
  sequence_.SetLoops(-1);
}

// The window's Initialize also hides, so this can run before any sequence was created.
void WindowAnimations::OnHide() { sequence_.Kill(true); }

}  // namespace Utils::UI
