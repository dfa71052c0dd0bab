#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/native/native_value.h"

namespace Platform {

// An instance on the native side, reached by method and field names as native code is reached from
// the engine. Plug-ins derive from it and define their methods in the constructor.
class NativeObject {
 public:
  using Method = std::function<NativeValue(const NativeArgs&)>;

  explicit NativeObject(std::string className) : className_(std::move(className)) {}
  virtual ~NativeObject() = default;
  NativeObject(const NativeObject&) = delete;
  NativeObject& operator=(const NativeObject&) = delete;

  const std::string& ClassName() const { return className_; }

  // A NativeCallError for an unknown method or bad arguments.
  NativeValue Call(std::string_view method, const NativeArgs& args = {});
  // A NativeCallError for an unknown field.
  NativeValue Get(std::string_view field) const;

 protected:
  void Define(std::string method, Method body);
  void SetField(std::string field, NativeValue value);

 private:
  std::string className_;
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, NativeValue, std::less<>> fields_;
};

}  // namespace Platform
