/*
 * Keeps a row of page dots in step with a paged list found among its children. Awake hooks the
 * list's count and index events, and Start makes dots for the items the list already has. After
 * that the list's events add dots and move the selection, while a click on a dot sends the list to
 * that dot's ID.
 */
#include "game/foundation/scroll/scroll_dot_helper.h"

#include "engine/core/delegate.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_functions.h"
#include "game/foundation/scroll/scroll_rect_helper.h"

namespace Utils::UI {

void ScrollDotHelper::Awake() {
  // The origin serves as a template and stays hidden; ItemsCountChanged activates the clones made
  // from it.
  if (auto* origin = dotOrigin.Get()) origin->GameObject().SetActive(false);
  helper_ = GameObject().GetComponentInChildren<ScrollRectHelper>(true);
  auto* helper = helper_.Get();
  if (helper == nullptr) return;
  helper->ItemsCountChanged += Engine::Bind(this, &ScrollDotHelper::ItemsCountChanged);
  helper->ItemIndexRefreshed += Engine::Bind(this, &ScrollDotHelper::ItemIndexRefreshed);
}

void ScrollDotHelper::Start() {
  if (auto* helper = helper_.Get()) ItemsCountChanged(helper->ItemsCount());
}

void ScrollDotHelper::OnDestroy() {
  if (auto* helper = helper_.Get()) {
    helper->ItemsCountChanged -= Engine::Bind(this, &ScrollDotHelper::ItemsCountChanged);
    helper->ItemIndexRefreshed -= Engine::Bind(this, &ScrollDotHelper::ItemIndexRefreshed);
  }
  for (auto& dot : dots_) {
    if (auto* script = dot.Get()) script->DotClicked -= Engine::Bind(this, &ScrollDotHelper::ItemClicked);
  }
}

void ScrollDotHelper::RemapReferences(const Engine::RefRemap& remap) {
  remap(dotsParent);
  remap(dotOrigin);
}

void ScrollDotHelper::ItemClicked(int index) {
  if (auto* helper = helper_.Get()) helper->SetPositionWithEndEvent(index, false, false);
}

void ScrollDotHelper::ItemsCountChanged(int count) {
  auto* origin = dotOrigin.Get();
  auto* parent = dotsParent.Get();
  if (origin == nullptr || parent == nullptr) return;
  // With 3 dots and a count of 5 this makes two more, with IDs 3 and 4; a count of 2 makes none.
  while (static_cast<int>(dots_.size()) < count) {
    auto& made = Engine::Instantiate(origin->GameObject(), parent);
    auto* dot = made.GetComponent<ScrollDotScript>();
    dot->ID = static_cast<int>(dots_.size());
    dot->ListenToButton();
    dot->DotClicked += Engine::Bind(this, &ScrollDotHelper::ItemClicked);
    dots_.emplace_back(dot);
  }
  // Dots past the count are left as they were: a list that shrinks keeps its old dots on show.
  for (int i = 0; i < count; ++i) {
    if (auto* dot = dots_[i].Get()) dot->GameObject().SetActive(true);
  }
}

// IDs equal positions in dots_, so at most one dot matches, and an index without a dot deselects
// them all.
void ScrollDotHelper::ItemIndexRefreshed(int index) {
  for (auto& dot : dots_) {
    if (auto* script = dot.Get()) script->SetSelected(script->ID == index);
  }
}

}  // namespace Utils::UI
