#pragma once

#include <cstdint>
#include <functional>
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
// Every call into a component is guarded. Walks read the list of enabled components by index up to
// the length it had when the walk began; a component disabled mid-walk leaves a hole that is closed
// after the walk, and one enabled mid-walk waits for the next walk.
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

  std::size_t EnabledCount() const { return enabled_.size() - holes_; }

 private:
  void Register(Component& component);
  void Unregister(Component& component);
  void Compact();
  template <typename F>
  void Walk(bool startedOnly, F&& f);
  void RunDestructionCallbacks(std::vector<SceneObject*>& objects);

  std::vector<Component*> enabled_;
  std::size_t holes_ = 0;
  int walking_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<SceneObject>> pendingActivation_;
  int holds_ = 0;
  std::vector<Ref<Object>> destroyQueue_;
};

}  // namespace Engine
