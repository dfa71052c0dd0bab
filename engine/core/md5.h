#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The MD5 digest of the bytes of `text`, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace Engine
