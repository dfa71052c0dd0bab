#pragma once

#include <cstdint>

namespace Velmora::Serialization::Json {

// The kind of a leaf value as it was read.
enum class JsonObjectType : std::int32_t { String = 0, Object = 1, Number = 2, Boolean = 3, Array = 4, Null = 5 };

}  // namespace Velmora::Serialization::Json
