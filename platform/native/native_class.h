#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/native/native_object.h"
#include "platform/native/native_value.h"

namespace Platform {

// A native class reached by its full name, as the framework reaches the device's plug-ins: static
// methods, and a constructor for classes that make plain objects. The handle is cheap to copy and
// stays valid after its class is unregistered (its calls keep working on the definition it found).
class NativeClass {
 public:
  using StaticMethod = std::function<NativeValue(const NativeArgs&)>;
  using Constructor = std::function<NativeObjectPtr(const NativeArgs&)>;

  struct Definition {
    std::string name;
    std::map<std::string, StaticMethod, std::less<>> statics;
    Constructor constructor;  // empty: the class makes no objects with New
  };

  // Replaces a definition of the same name. Safe from any thread.
  static void Register(Definition definition);
  static void Unregister(std::string_view name);

  static std::optional<NativeClass> Find(std::string_view name);
  // A NativeCallError when no class has that name.
  static NativeClass Get(std::string_view name);

  const std::string& Name() const { return definition_->name; }

  // A NativeCallError for an unknown method or bad arguments.
  NativeValue CallStatic(std::string_view method, const NativeArgs& args = {}) const;
  // The object a static method returns (getInstance); a NativeCallError when it returns none.
  NativeObjectPtr CallStaticObject(std::string_view method, const NativeArgs& args = {}) const;
  NativeObjectPtr New(const NativeArgs& args = {}) const;

 private:
  explicit NativeClass(std::shared_ptr<const Definition> definition) : definition_(std::move(definition)) {}

  std::shared_ptr<const Definition> definition_;
};

}  // namespace Platform
