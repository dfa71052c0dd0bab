/*
 * Keeps a process-wide table of native classes by name and runs calls on them. Register stores
 * each definition as a shared constant object, and Find or Get returns a handle that shares it.
 * The mutex guards only the table, so calls through a handle run without a lock.
 */
#include "platform/native/native_class.h"

#include <mutex>

namespace Platform {
namespace {

struct Registry {
  std::mutex mutex;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, std::shared_ptr<const NativeClass::Definition>, std::less<>> classes;
};

Registry& Classes() {
  static Registry registry;
  return registry;
}

}  // namespace

void NativeClass::Register(Definition definition) {
  auto& registry = Classes();
  std::lock_guard lock(registry.mutex);
  // Copied first, because the definition that holds the name is itself moved away in the next
  // statement.
  auto name = definition.name;
  registry.classes[std::move(name)] = std::make_shared<const Definition>(std::move(definition));
}

void NativeClass::Unregister(std::string_view name) {
  auto& registry = Classes();
  std::lock_guard lock(registry.mutex);
  if (const auto found = registry.classes.find(name); found != registry.classes.end()) registry.classes.erase(found);
}

std::optional<NativeClass> NativeClass::Find(std::string_view name) {
  auto& registry = Classes();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.classes.find(name);
  if (found == registry.classes.end()) return std::nullopt;
  return NativeClass(found->second);
}

NativeClass NativeClass::Get(std::string_view name) {
  if (auto found = Find(name)) return *found;
  throw NativeCallError("Native class not found: " + std::string(name));
}

NativeValue NativeClass::CallStatic(std::string_view method, const NativeArgs& args) const {
  const auto found = definition_->statics.find(method);
  if (found == definition_->statics.end()) {
    throw NativeCallError("No static method " + Name() + "." + std::string(method) + DescribeKinds(args));
  }
  // Because no lock is held, the method may itself register or look up classes; whatever it throws
  // reaches the caller.
  return found->second(args);
}

NativeObjectPtr NativeClass::CallStaticObject(std::string_view method, const NativeArgs& args) const {
  auto result = CallStatic(method, args);
  auto object = NativeCast<NativeObjectPtr>(result, Name() + "." + std::string(method));
  if (!object) throw NativeCallError(Name() + "." + std::string(method) + " returned null");
  return object;
}

NativeObjectPtr NativeClass::New(const NativeArgs& args) const {
  // Calling an empty std::function would throw std::bad_function_call, so this gives a clearer
  // error.
  if (!definition_->constructor) throw NativeCallError("Native class " + Name() + " has no public constructor");
  return definition_->constructor(args);
}

}  // namespace Platform
