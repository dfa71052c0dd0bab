/*
 * Turns clicks on a dot's button into DotClicked with the dot's ID and shows whether the dot is
 * selected. listened_ remembers the button actually hooked, so ListenToButton can be called again
 * without hooking twice, and OnDestroy unhooks that same button.
 */
#include "game/foundation/scroll/scroll_dot_script.h"

#include "engine/core/delegate.h"
#include "engine/scene/ref_remap.h"

namespace Utils::UI {

void ScrollDotScript::ListenToButton() {
  if (!button) button = GetComponent<Engine::Button>();
  auto* target = button.Get();
  if (target == nullptr || listened_ == target) return;
  if (auto* old = listened_.Get()) old->onClick -= Engine::Bind(this, &ScrollDotScript::Clicked);
  target->onClick += Engine::Bind(this, &ScrollDotScript::Clicked);
  listened_ = target;
}

void ScrollDotScript::SetSelected(bool selected) {
  // The button is disabled while its dot is selected, and enabled again afterwards.
  if (auto* target = button.Get()) target->SetEnabled(!selected);
  if (auto* content = selectedContent.Get()) content->SetActive(selected);
}

void ScrollDotScript::OnDestroy() {
  if (auto* target = listened_.Get()) target->onClick -= Engine::Bind(this, &ScrollDotScript::Clicked);
  listened_.Reset();
}

void ScrollDotScript::RemapReferences(const Engine::RefRemap& remap) {
  remap(selectedContent);
  remap(button);
  // A clone listens to its own button only once it is wired.
  listened_.Reset();
}

}  // namespace Utils::UI
