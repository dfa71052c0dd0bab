/*
 * Answers what the canvas groups on and above an object add up to: how far it fades, and whether
 * it can be used or hit. The three queries share one upward walk and differ in what they fold and
 * in whether they end it early.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/scene_object.h"

namespace Engine {

namespace {
// Visits the enabled groups from the object upwards, stopping after one that ignores its parents or
// when the visitor returns false.
template <typename F>
void WalkGroups(const SceneObject& object, F&& visit) {
  for (const SceneObject* current = &object; current != nullptr;) {
    bool stop = false;
    for (std::size_t i = 0; i < current->ComponentCount(); ++i) {
      auto* group = ComponentCast<CanvasGroup>(&current->ComponentAt(i));
      if (group == nullptr || !group->Enabled()) continue;
      if (!visit(*group)) return;
      // The flag is only noted here, so the remaining groups on this object still count before the
      // walk ends. A disabled group is skipped above, and its flag with it.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return;
    auto* parent = current->Transform().Parent();
    current = parent == nullptr ? nullptr : &parent->GameObject();
  }
}
}  // namespace

// Nested groups at 0.5 and 0.5 give 0.25.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  WalkGroups(object, [&](const CanvasGroup& group) {
    alpha *= group.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  WalkGroups(object, [&](const CanvasGroup& group) {
    allowed = group.interactable;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  WalkGroups(object, [&](const CanvasGroup& group) {
    allowed = group.blocksRaycasts;
    return allowed;
  });
  return allowed;
}

}  // namespace Engine
