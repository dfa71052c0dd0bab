#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/ref.h"

namespace Engine {

class Component;
class Object;
class Scene;
class SceneObject;

// Runs the lifecycle rules of components:
// - creation (Awake) once, when the object is first active in the hierarchy;
// - OnEnable/OnDisable on every change of "active in hierarchy and enabled";
// - Start once, before the first FixedUpdate or Update, only while active and enabled;
// - per-frame and fixed-step callbacks only for started, active and enabled components;
// - destruction at the end of the frame: OnDisable when enabled, OnDestroy when created.
// Every call into a component is guarded. Walks visit the enabled components by execution order
// (Component::ExecutionOrder, lower first) and, within one order, in the order they were enabled;
// a component disabled mid-walk leaves a hole that is closed after the walk, and one enabled
// mid-walk waits for the next walk.
class Lifecycle {
 public:
  Lifecycle() = default;
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  // Brings the component in line with its object's state; cheap when nothing changed.
  void Refresh(Component& component);
  // Recomputes "active in hierarchy" below the object and refreshes every component there.
  void RefreshHierarchy(SceneObject& object);

  // While held, new objects stay uncreated: scene builders and Instantiate fill a tree first and
  // then activate it in one go, in creation order.
  void HoldActivation();
  void ReleaseActivation();
  bool ActivationHeld() const { return holds_ > 0; }
  void NoteCreated(SceneObject& object);

  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  enum class AppEvent { Pause, Focus, Quit };
  // Tells every enabled component, guarded.
  void Broadcast(AppEvent event, bool value = false);

  void QueueDestroy(Object& object);
  // Destroys everything queued, including what the destruction callbacks queue.
  void ProcessDestroyQueue();
  // Runs the destruction callbacks of the tree at once (including objects the callbacks add to it)
  // and detaches it. With release, its objects are deleted now; without, their scene is about to go
  // (unload, shut-down) and deletes them.
  void DestroyTreeNow(SceneObject& root, bool release = true);
  void DestroyComponentNow(Component& component);
  // Every tree of the scene, for an unload; the scene then deletes the objects.
  void DestroySceneObjects(Scene& scene);

  std::size_t EnabledCount() const { return enabledCount_; }

 private:
  void Register(Component& component);
  void Unregister(Component& component);
  void Compact();
  template <typename F>
  void Walk(bool startedOnly, F&& f);
  void RunDestructionCallbacks(std::vector<SceneObject*>& objects);

  // The enabled components of one execution order, in enable order; null where one was disabled.
  struct OrderGroup {
    std::vector<Component*> components;
    std::size_t holes = 0;
  };

  // A map: a group made during a walk leaves the walk's place in the others where it was.
  std::map<int, OrderGroup> enabled_;
  std::size_t enabledCount_ = 0;
  std::uint64_t nextEnableSequence_ = 1;
  int walking_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<SceneObject>> pendingActivation_;
  int holds_ = 0;
  std::vector<Ref<Object>> destroyQueue_;
};

}  // namespace Engine
