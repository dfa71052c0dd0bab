/*
 * Implements on/off controls and the groups that tie them together. A toggle refers to its group,
 * and the group lists the toggles that registered while active. A change goes through Set, which
 * asks the group before going off and tells it after going on; the group then switches the others
 * off by writing their state directly.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene/ref_remap.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace Engine {

// An inactive toggle only stores the group; OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* group) {
  if (auto* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group != nullptr && IsActiveAndEnabled()) {
    group->Register(*this);
    // Checked after Register, which may have just switched this toggle off. If A is already on and
    // B joins while on, the list is A, B; EnsureValidState keeps A, and B goes off without an
    // event.
    if (isOn_) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  // Setting the same value raises no event and starts no fade.
  if (on == isOn_) return;
  auto* group = group_.Get();
  if (!on && group != nullptr && IsActiveAndEnabled() && !group->AllowsOff(*this)) return;
  isOn_ = on;
  // The state is already stored, so listeners of the toggles going off find this one on. Their
  // events come before this toggle's own.
  if (on && group != nullptr && IsActiveAndEnabled()) group->NotifyToggleOn(*this, notify);
  ShowGraphic(false);
  if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
  if (auto* mark = graphic.Get()) mark->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (auto* group = group_.Get()) {
    group->Register(*this);
    if (isOn_) group->NotifyToggleOn(*this, false);
  }
  // Shown at once, so the mark does not fade each time the element is enabled.
  ShowGraphic(true);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  // A disabled toggle neither counts as the group's active one nor is switched off by it.
  if (auto* group = group_.Get()) group->Unregister(*this);
}

void Toggle::OnDestroy() {
  if (auto* group = group_.Get()) group->Unregister(*this);
}

void Toggle::RemapReferences(const RefRemap& remap) {
  Selectable::RemapReferences(remap);
  remap(graphic);
  remap(group_);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& ref : toggles_) {
    if (auto* toggle = ref.Get(); toggle != nullptr && toggle->IsOn()) on.push_back(toggle);
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool previous = allowSwitchOff;
  // Without this, AllowsOff would refuse the last toggle that is on.
  allowSwitchOff = true;
  for (auto* toggle : ActiveToggles()) toggle->Set(false, notify);
  allowSwitchOff = previous;
}

void ToggleGroup::Register(Toggle& toggle) {
  // References to destroyed toggles are dropped here, and a toggle that registers twice is listed
  // once.
  std::erase_if(toggles_, [](const Ref<Toggle>& ref) { return ref.Get() == nullptr; });
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& ref) { return ref.Get() == &toggle; })) {
    toggles_.emplace_back(&toggle);
  }
  EnsureValidState();
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& ref) { return ref.Get() == nullptr || ref.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // A listener may join or leave the group while it is told.
  const auto toggles = toggles_;
  for (const auto& ref : toggles) {
    auto* other = ref.Get();
    if (other == nullptr || other == &toggle || !other->IsOn()) continue;
    // Written directly rather than through Set, so AllowsOff is not asked.
    other->isOn_ = false;
    other->ShowGraphic(false);
    if (notify) other->onValueChanged.Raise(false);
  }
}

bool ToggleGroup::AllowsOff(const Toggle& toggle) const {
  if (allowSwitchOff) return true;
  for (const auto& ref : toggles_) {
    if (auto* other = ref.Get(); other != nullptr && other != &toggle && other->IsOn()) return true;
  }
  return false;
}

// Keeps the earliest registered of several and raises no events. When none is on, it leaves them
// so.
void ToggleGroup::EnsureValidState() {
  auto on = ActiveToggles();
  if (on.size() > 1) NotifyToggleOn(*on.front(), false);
}

}  // namespace Engine
