#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class SceneObject;
class Transform;
class RefRemap;
class Lifecycle;

// A piece of behaviour or data attached to a scene object; the object owns it. The engine calls the
// lifecycle methods below (they are protected: only the engine calls them), each guarded, so an
// exception is logged and the frame goes on.
//
// Cloning (Instantiate): by default a component is copied with its copy constructor, which gives the
// copy a fresh identity and copies the data members; a type that is not copyable, or that needs more,
// overrides CloneComponent. RemapReferences then lets the copy point its Refs at the copies of the
// objects they named in the original tree.
class Component : public Object {
 public:
  ~Component() override;
  Component& operator=(const Component&) = delete;

  SceneObject& GameObject() const { return *owner_; }
  Engine::Transform& Transform() const;

  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  // Behaviours can be switched off; other components are always enabled.
  virtual bool EnabledSelf() const { return true; }
  // The object is active in the hierarchy, the component is enabled and it is not being destroyed.
  bool IsActiveAndEnabled() const;
  // Whether the engine ran this component's creation (Awake).
  bool WasCreated() const { return created_; }

  // Where this type's per-frame and per-step callbacks (Start, FixedUpdate, Update, LateUpdate and
  // the application notifications) run among the others: lower first, equal orders in the order
  // the components were enabled. A constant of the type, read each time the component is enabled;
  // docs/engine-frame.md lists the orders in use.
  virtual int ExecutionOrder() const { return 0; }

  template <typename T>
  T* GetComponent() const;

  // Named methods reached through SceneObject::SendMessage and Engine::SendMessage. Register them in
  // Awake, not in a constructor: a clone does not copy them (they usually capture `this`).
  void RegisterMessage(std::string methodName, std::function<void(const std::string&)> handler);
  bool HasMessage(std::string_view methodName) const;

 protected:
  Component();
  // A clone's fresh start: a new identity, no owner, nothing run yet.
  Component(const Component& other);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  // The copy that Instantiate puts on the clone; null when the component cannot be cloned.
  virtual std::unique_ptr<Component> CloneComponent() const;
  virtual void RemapReferences(const RefRemap& remap) {}

 private:
  friend class Lifecycle;
  friend class SceneObject;
  friend class Instantiation;

  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  struct Message {
    std::string name;
    std::function<void(const std::string&)> handler;
  };

  bool DeliverMessage(std::string_view methodName, const std::string& argument);

  SceneObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  std::vector<Message> messages_;
  std::int32_t enabledIndex_ = -1;  // slot in the lifecycle's list of enabled components
  int enabledOrder_ = 0;            // the execution order it was enabled under
  std::uint64_t enabledSequence_ = 0;  // when it was enabled, counted by the lifecycle
  bool created_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not run since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  bool destroyQueued_ = false;
};

}  // namespace Engine

// SceneObject needs Component complete; the templates that need both are defined there.
#include "engine/scene/scene_object.h"
