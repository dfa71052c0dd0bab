#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace Engine {

// Something the event system asks which of its objects lie under a pointer. Enabled raycasters are
// known to the event system; each adds its hits to the list, and the event system sorts them.
class BaseRaycaster : public Behaviour {
 public:
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  // Larger is asked first and wins ties before canvas order: overlay canvases sit over everything.
  virtual int SortOrderPriority() const { return 0; }
  virtual int RenderOrderPriority() const { return 0; }

  // Every enabled raycaster, in the order they were enabled.
  static std::vector<BaseRaycaster*> All();

 protected:
  BaseRaycaster() = default;
  BaseRaycaster(const BaseRaycaster& other) = default;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
