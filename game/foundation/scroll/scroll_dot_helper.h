#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"
#include "game/foundation/scroll/scroll_dot_script.h"

namespace Utils::UI {

class ScrollRectHelper;

// One page dot per item of the paged list below it; the current page's dot is selected and a click
// on a dot glides the list to that page.
class ScrollDotHelper : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Transform> dotsParent;
  Engine::Ref<ScrollDotScript> dotOrigin;

  void ItemClicked(int index);
  const std::vector<Engine::Ref<ScrollDotScript>>& Dots() const { return dots_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::RefRemap& remap) override;

 private:
  void ItemsCountChanged(int count);
  void ItemIndexRefreshed(int index);

  Engine::Ref<ScrollRectHelper> helper_;
  std::vector<Engine::Ref<ScrollDotScript>> dots_;
};

}  // namespace Utils::UI
