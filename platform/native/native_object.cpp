/*
 * Keeps an object's methods and fields in two maps searched by name, and turns a missing name into
 * a NativeCallError that spells out the class and the member.
 */
#include "platform/native/native_object.h"

namespace Platform {

NativeValue NativeObject::Call(std::string_view method, const NativeArgs& args) {
  const auto found = methods_.find(method);
  if (found == methods_.end()) {
    throw NativeCallError("No method " + className_ + "." + std::string(method) + DescribeKinds(args));
  }
  return found->second(args);
}

NativeValue NativeObject::Get(std::string_view field) const {
  const auto found = fields_.find(field);
  if (found == fields_.end()) throw NativeCallError("No field " + className_ + "." + std::string(field));
  return found->second;
}

// Defining a name again replaces the earlier body.
void NativeObject::Define(std::string method, Method body) { methods_[std::move(method)] = std::move(body); }

void NativeObject::SetField(std::string field, NativeValue value) { fields_[std::move(field)] = std::move(value); }

}  // namespace Platform
