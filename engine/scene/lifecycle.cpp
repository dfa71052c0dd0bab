/*
 * Drives components through creation, enabling, start, per-frame calls and destruction. Refresh is
 * the centre: it compares the state a component should have with its recorded flags and runs the
 * callbacks that close the gap, so activation, release of a hold and destruction all change flags
 * first and then call it. Enabled components sit in groups by execution order, which Walk visits,
 * while starts and destructions wait in queues. Callbacks may re-enter nearly all of this, so
 * flags are set before the calls and Refs tell afterwards whether an object survived.
 */
#include "engine/scene/lifecycle.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/checks.h"
#include "engine/core/console.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Engine {

namespace {
constexpr std::string_view kDestroyTransform =
    "Destroying the Transform component is not allowed; destroy the object instead: ";
constexpr std::string_view kDestroyOther = "Only scene objects and components can be destroyed: ";

bool IsLive(const SceneObject& object, bool componentDying) {
  return object.ActiveInHierarchy() && !componentDying;
}
}  // namespace

// Can be called at any time and repeatedly, since it acts only on a difference between wanted and
// recorded state. A component without an owner, or on an object still held back, is left alone
// until a later call.
void Lifecycle::Refresh(Component& component) {
  SceneObject* object = component.owner_;
  if (object == nullptr || object->pendingActivation_) return;
  Ref<Component> alive(&component);
  const auto dying = [&] { return object->destroying_ || component.destroying_; };

  if (!component.created_ && IsLive(*object, dying())) {
    // Set before the call: if Awake deactivates and reactivates its own object, the nested Refresh
    // must not run Awake a second time.
    component.created_ = true;
    CallGuarded([&] { component.Awake(); }, &component);
    if (!alive) return;
  }
  // Read again: Awake, OnEnable and OnDisable may change the state they are reacting to.
  const bool shouldBeEnabled = component.created_ && !dying() && object->ActiveInHierarchy() && component.EnabledSelf();
  if (shouldBeEnabled && !component.enabledState_) {
    // Recorded before OnEnable so that a component disabling itself there gets a matching
    // OnDisable from the nested Refresh.
    component.enabledState_ = true;
    Register(component);
    if (!component.started_ && !component.startQueued_) {
      // Keeps a single queue entry for a component that is disabled and enabled again before the
      // starts run.
      component.startQueued_ = true;
      startQueue_.push_back(alive);
    }
    CallGuarded([&] { component.OnEnable(); }, &component);
  } else if (!shouldBeEnabled && component.enabledState_) {
    component.enabledState_ = false;
    Unregister(component);
    CallGuarded([&] { component.OnDisable(); }, &component);
  }
  // Checked on every refresh, not only after OnDisable: a behaviour that was already disabled may
  // still have routines running when its object goes inactive.
  if (alive && (!object->ActiveInHierarchy() || dying())) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->StopAllRoutines();
  }
}

void Lifecycle::RefreshHierarchy(SceneObject& object) {
  std::vector<Ref<SceneObject>> changed;
  const auto* parent = object.Transform().Parent();
  const bool parentActive = parent == nullptr || parent->GameObject().ActiveInHierarchy();
  // States first, callbacks after: a callback then sees the whole subtree in its new state.
  auto recompute = [&](auto& self, SceneObject& node, bool ancestorsActive) -> void {
    const bool active = ancestorsActive && node.activeSelf_;
    if (active != node.activeInHierarchy_) {
      node.activeInHierarchy_ = active;
      changed.emplace_back(&node);
    }
    node.Transform().children_.ForEach([&](Transform& child) { self(self, child.GameObject(), active); });
  };
  recompute(recompute, object, parentActive);
  for (auto& node : changed) {
    // The Ref and the size are read again each round, because a callback may destroy the object or
    // add components to it.
    for (std::size_t i = 0; node && i < node->components_.size(); ++i) {
      Ref<Component> component(node->components_[i].get());
      Refresh(*component);
    }
  }
}

void Lifecycle::HoldActivation() { ++holds_; }

void Lifecycle::ReleaseActivation() {
  // Holds nest: with two holds the first release only lowers the count to 1, and the second
  // activates the batch. A release without a hold does nothing.
  if (holds_ == 0 || --holds_ > 0) return;
  auto batch = std::move(pendingActivation_);
  pendingActivation_.clear();
  // The whole batch is freed before the first callback, since Refresh and IsActiveAndEnabled treat
  // a pending object as inactive and one object's Awake may use another from the batch.
  for (auto& object : batch) {
    if (object) object->pendingActivation_ = false;
  }
  for (auto& object : batch) {
    for (std::size_t i = 0; object && i < object->components_.size(); ++i) {
      Ref<Component> component(object->components_[i].get());
      Refresh(*component);
    }
  }
}

void Lifecycle::NoteCreated(SceneObject& object) {
  if (holds_ == 0) return;
  object.pendingActivation_ = true;
  pendingActivation_.emplace_back(&object);
}

void Lifecycle::Register(Component& component) {
  // The order is stored because Unregister must find the same group later, even if ExecutionOrder
  // returns another value by then.
  component.enabledOrder_ = component.ExecutionOrder();
  auto& group = enabled_[component.enabledOrder_];
  component.enabledIndex_ = static_cast<std::int32_t>(group.components.size());
  component.enabledSequence_ = nextEnableSequence_++;
  group.components.push_back(&component);
  ++enabledCount_;
}

void Lifecycle::Unregister(Component& component) {
  if (component.enabledIndex_ < 0) return;
  auto& group = enabled_.find(component.enabledOrder_)->second;
  // The slot is emptied, not erased, so other components' indices and any running walk stay valid.
  // With slots 0, 1 and 2, disabling 1 leaves the last component at index 2 until Compact moves it
  // to 1.
  group.components[component.enabledIndex_] = nullptr;
  ++group.holes;
  component.enabledIndex_ = -1;
  --enabledCount_;
}

void Lifecycle::Compact() {
  // Walks can nest, and closing holes during one would shift components under its index.
  if (walking_ > 0) return;
  for (auto it = enabled_.begin(); it != enabled_.end();) {
    auto& group = it->second;
    if (group.holes > 0) {
      std::erase(group.components, nullptr);
      for (std::size_t i = 0; i < group.components.size(); ++i) {
        group.components[i]->enabledIndex_ = static_cast<std::int32_t>(i);
      }
      group.holes = 0;
    }
    it = group.components.empty() ? enabled_.erase(it) : std::next(it);
  }
}

template <typename F>
void Lifecycle::Walk(bool startedOnly, F&& f) {
  Compact();
  ++walking_;
  // Components enabled from here on, in any group, wait for the next walk.
  const std::uint64_t enabledBefore = nextEnableSequence_;
  for (auto& [order, group] : enabled_) {
    const std::size_t count = group.components.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* component = group.components[i];
      if (component != nullptr && component->enabledSequence_ < enabledBefore &&
          (component->started_ || !startedOnly)) {
        CallGuarded([&] { f(*component); }, component);
      }
    }
  }
  --walking_;
}

void Lifecycle::RunStarts() {
  // A Start that enables further components fills a new batch, which runs in this same call.
  // Execution order therefore holds within a batch, not across batches.
  while (!startQueue_.empty()) {
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    const auto order = [](const Ref<Component>& ref) { return ref ? ref->enabledOrder_ : 0; };
    const auto before = [&](const Ref<Component>& a, const Ref<Component>& b) { return order(a) < order(b); };
    if (!std::is_sorted(batch.begin(), batch.end(), before)) std::stable_sort(batch.begin(), batch.end(), before);
    for (auto& ref : batch) {
      Component* component = ref.Get();
      if (component == nullptr) continue;
      component->startQueued_ = false;
      // A component disabled before its first update waits: it is queued again when enabled.
      if (component->started_ || !component->enabledState_) continue;
      // Set before the call, so a component toggled inside its own Start is not queued again, and
      // one whose Start throws is not retried.
      component->started_ = true;
      CallGuarded([&] { component->Start(); }, component);
    }
  }
}

void Lifecycle::RunFixedUpdates() {
  Walk(true, [](Component& c) { c.FixedUpdate(); });
}
void Lifecycle::RunUpdates() {
  Walk(true, [](Component& c) { c.Update(); });
}
void Lifecycle::RunLateUpdates() {
  Walk(true, [](Component& c) { c.LateUpdate(); });
}

void Lifecycle::Broadcast(AppEvent event, bool value) {
  Walk(false, [&](Component& c) {
    switch (event) {
      case AppEvent::Pause:
        c.OnApplicationPause(value);
        break;
      case AppEvent::Focus:
        c.OnApplicationFocus(value);
        break;
      case AppEvent::Quit:
        c.OnApplicationQuit();
        break;
    }
  });
}

void Lifecycle::QueueDestroy(Object& object) {
  ENGINE_ASSERT_MAIN_THREAD("Destroy was called");
  if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    if (sceneObject->destroyQueued_) return;
    std::vector<SceneObject*> tree;
    sceneObject->CollectHierarchy(tree, true);
    // Marks the whole tree, so a later request for one of these nodes returns at the check above.
    for (auto* node : tree) node->destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    if (dynamic_cast<Transform*>(component) != nullptr) {
      Console::Error(std::string(kDestroyTransform) + component->GameObject().Name(), component);
      return;
    }
    if (component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
  } else {
    Console::Error(std::string(kDestroyOther) + object.Name(), &object);
  }
}

void Lifecycle::ProcessDestroyQueue() {
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : batch) {
      Object* object = ref.Get();
      // An earlier entry may have deleted this one: a component queued after its object goes with
      // the object's tree.
      if (object == nullptr) continue;
      if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        DestroyTreeNow(*sceneObject);
      } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*component);
      }
    }
  }
}

// Works in two passes: the owners are already marked as dying, so Refresh first disables the
// components of all the objects, and only then do the OnDestroy calls begin. Components that were
// never created get no OnDestroy.
void Lifecycle::RunDestructionCallbacks(std::vector<SceneObject*>& objects) {
  std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
  for (auto& object : refs) {
    for (std::size_t i = 0; object && i < object->components_.size(); ++i) {
      Ref<Component> component(object->components_[i].get());
      Refresh(*component);
    }
  }
  for (auto& object : refs) {
    for (std::size_t i = 0; object && i < object->components_.size(); ++i) {
      Component* component = object->components_[i].get();
      if (component->destroying_) continue;
      component->destroying_ = true;
      if (component->created_) CallGuarded([&] { component->OnDestroy(); }, component);
    }
  }
}

void Lifecycle::DestroyTreeNow(SceneObject& root, bool release) {
  Ref<SceneObject> rootRef(&root);
  std::vector<SceneObject*> tree;
  // Callbacks may parent new objects under the dying tree; they go with it.
  for (;;) {
    tree.clear();
    root.CollectHierarchy(tree, true);
    std::vector<SceneObject*> fresh;
    for (auto* node : tree) {
      if (!node->destroying_) {
        node->destroying_ = true;
        node->destroyQueued_ = true;
        fresh.push_back(node);
      }
    }
    if (fresh.empty()) break;
    RunDestructionCallbacks(fresh);
    if (!rootRef) return;
  }
  root.Transform().Unlink();
  if (!release) return;
  Scene& scene = *root.scene_;
  std::vector<std::unique_ptr<SceneObject>> dying;
  dying.reserve(tree.size());
  // The last pass ran no destruction callbacks, so the pointers in tree are still current. Release
  // hands over ownership, and the objects die with this list.
  for (auto* node : tree) dying.push_back(scene.Release(*node));
  // Pre-order collected: deleting from the back removes children before their parents.
  while (!dying.empty()) dying.pop_back();
}

void Lifecycle::DestroyComponentNow(Component& component) {
  if (component.destroying_ || dynamic_cast<Transform*>(&component) != nullptr) return;
  Ref<Component> alive(&component);
  // Makes the following Refresh see the component as dying, so it runs OnDisable if needed and
  // stops the routines.
  component.destroying_ = true;
  Refresh(component);
  if (alive && component.created_) CallGuarded([&] { component.OnDestroy(); }, &component);
  if (!alive) return;
  auto& owned = component.owner_->components_;
  // Searched by address only now, since the callbacks may have changed the list. Erasing deletes
  // the component, so the reference is dead afterwards.
  auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != owned.end()) owned.erase(it);
}

void Lifecycle::DestroySceneObjects(Scene& scene) {
  for (;;) {
    // A root still listed while destroying is one whose callbacks destroyed it or left it: skip it.
    SceneObject* next = nullptr;
    // The search starts over for each tree because callbacks may change the list of roots. Each
    // round marks the root it found as destroying, so that root is not picked again.
    for (std::size_t i = 0; next == nullptr && i < scene.roots_.Size(); ++i) {
      SceneObject& root = scene.roots_.At(i).GameObject();
      if (!root.destroying_) next = &root;
    }
    if (next == nullptr) break;
    DestroyTreeNow(*next, false);
  }
}

}  // namespace Engine
