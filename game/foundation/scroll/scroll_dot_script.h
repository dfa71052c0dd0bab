#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"

namespace Utils::UI {

// One page dot: shows `selectedContent` while its page is the current one and reports clicks.
class ScrollDotScript : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::SceneObject> selectedContent;
  int ID = 0;
  Engine::Ref<Engine::Button> button;
  Engine::Event<int> DotClicked;

  // Raises DotClicked with ID on every click of the dot's button.
  void ListenToButton();
  void SetSelected(bool selected);

 protected:
  void OnDestroy() override;
  void RemapReferences(const Engine::RefRemap& remap) override;

 private:
  void Clicked() { DotClicked.Raise(ID); }

  Engine::Ref<Engine::Button> listened_;
};

}  // namespace Utils::UI
