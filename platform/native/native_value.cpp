/*
 * Gives native values readable kind names and builds on them the error text for a call with the
 * wrong number of arguments.
 */
#include "platform/native/native_value.h"

namespace Platform {

std::string_view KindName(const NativeValue& value) {
  // Indexed by the variant's alternative, so the order here must follow the NativeValue
  // declaration.
  static constexpr std::string_view kNames[] = {"null",   "bool",   "int",    "long",    "float",
                                                "double", "string", "object", "listener"};
  return kNames[value.index()];
}

std::string DescribeKinds(const NativeArgs& args) {
  std::string text = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += KindName(args[i]);
  }
  return text + ")";
}

NativeArgReader::NativeArgReader(std::string_view method, const NativeArgs& args, std::size_t count)
    : method_(method), args_(args) {
  // Checked before any read, because Get, IsNull and Raw index the vector without a bounds check.
  if (args.size() != count) {
    throw NativeCallError(method_ + " takes " + std::to_string(count) + " arguments, given " +
                          DescribeKinds(args));
  }
}

std::string NativeArgReader::TextOrEmpty(std::size_t index) const {
  if (IsNull(index)) return {};
  return Get<std::string>(index);
}

std::string NativeArgReader::Where(std::size_t index) const {
  return method_ + " argument " + std::to_string(index);
}

}  // namespace Platform
