/*
 * Keeps one current event system per world, tracks the selected object and collects raycast hits
 * under a pointer. Enabling a system puts it in the world's slot, and its Update then hands the
 * frame to the input module on the same object. The module's own setup is here too: it finds or
 * adds the input source it reads from.
 */
#include "engine/scene/event_system.h"

#include <algorithm>

#include "engine/scene/ref_remap.h"
#include "engine/scene/world.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"

namespace Engine {

namespace {
// The world's current event system: a world made inside another has its own.
struct CurrentEventSystem {
  Ref<EventSystem> current;
};

// Null when no world is current, so callers check the slot before they read or write it.
Ref<EventSystem>* Slot() {
  World* world = World::TryCurrent();
  return world != nullptr ? &world->Extension<CurrentEventSystem>().current : nullptr;
}

bool ComesFirst(const RaycastResult& a, const RaycastResult& b) {
  auto* moduleA = a.module.Get();
  auto* moduleB = b.module.Get();
  if (moduleA != moduleB && moduleA != nullptr && moduleB != nullptr) {
    if (moduleA->SortOrderPriority() != moduleB->SortOrderPriority()) {
      return moduleA->SortOrderPriority() > moduleB->SortOrderPriority();
    }
    if (moduleA->RenderOrderPriority() != moduleB->RenderOrderPriority()) {
      return moduleA->RenderOrderPriority() > moduleB->RenderOrderPriority();
    }
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Draw order only means something inside one raycaster's canvas.
  if (moduleA == moduleB && a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}
}  // namespace

EventSystem* EventSystem::Current() {
  Ref<EventSystem>* current = Slot();
  return current != nullptr ? current->Get() : nullptr;
}

void EventSystem::OnEnable() {
  if (Ref<EventSystem>* current = Slot()) *current = this;
}

void EventSystem::OnDisable() {
  Ref<EventSystem>* current = Slot();
  // Clears the slot only if it still names this system: when A and then B were enabled, disabling
  // A leaves B current.
  if (current != nullptr && current->Get() == this) current->Reset();
}

void EventSystem::SetSelectedObject(SceneObject* object) {
  auto* previous = selected_.Get();
  if (previous == object) return;
  // Stored before the handlers run, so OnDeselect already sees the new selection and may change it
  // again.
  selected_ = object;
  ExecuteEvents::Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
  // If OnDeselect selected C while B was being selected, the inner call has already sent C its
  // select, and B gets none.
  if (selected_.Get() == object) {
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  }
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  for (auto* raycaster : BaseRaycaster::All()) {
    if (raycaster->IsActiveAndEnabled()) raycaster->Raycast(eventData, results);
  }
  std::stable_sort(results.begin(), results.end(), ComesFirst);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
  PointerEventData data;
  data.position = screenPosition;
  std::vector<RaycastResult> results;
  RaycastAll(data, results);
  return results;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto* module = GetComponent<StandaloneInputModule>();
  if (module == nullptr) return false;
  const auto* data = module->GetPointerData(pointerId);
  return data != nullptr && data->pointerEnter.Get() != nullptr;
}

void EventSystem::Update() {
  // With several enabled systems only the current one processes input, so a frame's input is not
  // handled twice.
  if (Current() != this) return;
  auto* module = GetComponent<StandaloneInputModule>();
  if (module != nullptr && module->IsActiveAndEnabled()) module->Process();
}

void StandaloneInputModule::Awake() {
  // An input source that is already set is kept; otherwise a BaseInput on the same object is used,
  // and one is added if there is none.
  if (input_) return;
  auto* input = GetComponent<BaseInput>();
  input_ = input != nullptr ? input : &GameObject().AddComponent<BaseInput>();
}

// Lets a cloned module read the BaseInput copied with its tree instead of the original's.
void StandaloneInputModule::RemapReferences(const RefRemap& remap) { remap(input_); }

}  // namespace Engine
