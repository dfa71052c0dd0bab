#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/exception.h"

namespace Platform {

class NativeObject;
class NativeListener;

using NativeObjectPtr = std::shared_ptr<NativeObject>;
using NativeListenerPtr = std::shared_ptr<NativeListener>;

// One value crossing the native boundary: null, the native primitive kinds, text, an object of a
// registered class, or a listener proxy made by the caller.
using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                                 NativeObjectPtr, NativeListenerPtr>;
using NativeArgs = std::vector<NativeValue>;

// A call the native side cannot take: unknown class, method or field, or arguments of the wrong
// count or kind. It is the caller's fault, so it is thrown rather than answered.
class NativeCallError : public Engine::Exception {
 public:
  using Engine::Exception::Exception;
};

// "null", "bool", "int", "long", "float", "double", "string", "object", "listener".
std::string_view KindName(const NativeValue& value);
// "(string, int)": the argument kinds, for error texts.
std::string DescribeKinds(const NativeArgs& args);

// The value as T; a NativeCallError naming `what` when it holds another kind.
template <typename T>
const T& NativeCast(const NativeValue& value, std::string_view what) {
  if (const T* held = std::get_if<T>(&value)) return *held;
  throw NativeCallError(std::string(what) + ": unexpected " + std::string(KindName(value)));
}

// Checks a method body's argument count and kinds in one place, so every plug-in refuses a bad call
// with the same kind of message.
class NativeArgReader {
 public:
  NativeArgReader(std::string_view method, const NativeArgs& args, std::size_t count);

  template <typename T>
  const T& Get(std::size_t index) const {
    return NativeCast<T>(args_[index], Where(index));
  }
  // Text that may be null.
  std::string TextOrEmpty(std::size_t index) const;
  bool IsNull(std::size_t index) const { return std::holds_alternative<std::monostate>(args_[index]); }
  const NativeValue& Raw(std::size_t index) const { return args_[index]; }

 private:
  std::string Where(std::size_t index) const;

  std::string method_;
  const NativeArgs& args_;
};

}  // namespace Platform
