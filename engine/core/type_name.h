#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// The C++ name of a type as written in source ("Velmora::Localization::LocalizationService").
std::string DemangledName(const std::type_info& type);

// The same name with "::" as "." ("Velmora.Localization.LocalizationService"): our namespaces follow
// the dotted names that configuration files and logs use.
std::string DottedTypeName(const std::type_info& type);

template <typename T>
std::string DottedTypeName() {
  return DottedTypeName(typeid(T));
}

}  // namespace Engine
