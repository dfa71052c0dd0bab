/*
 * Turns a type's runtime type information into readable text, first through the C++ ABI demangler
 * and then, for the dotted form, by a scan that rewrites each scope separator.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free has to release it.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string DottedTypeName(const std::type_info& type) {
  std::string name = DemangledName(type);
  std::string dotted;
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

}  // namespace Engine
