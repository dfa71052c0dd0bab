#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// A slot in the object table and the generation it had when the object took it. The generation
// advances whenever the slot is freed, so a handle to a destroyed object never aliases its successor.
struct ObjectHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 is never live
  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

// The base of everything that has an identity in the engine: scene objects, components, assets.
// The object table is the main thread's; objects are made and destroyed there.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  ObjectHandle Handle() const { return handle_; }
  // Unique for the process, never reused.
  std::int64_t InstanceId() const { return instanceId_; }

  // Whether the handle still names a live object.
  static bool IsAlive(ObjectHandle handle);
  // The live object the handle names, or null.
  static Object* Resolve(ObjectHandle handle);

 private:
  std::string name_;
  ObjectHandle handle_;
  std::int64_t instanceId_;
};

}  // namespace Engine
