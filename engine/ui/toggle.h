#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace Engine {

class ToggleGroup;

// An on/off control. Its graphic (a check mark) shows while it is on. In a group, turning one on
// turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic(bool instant);

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace Engine
