#pragma once

#include <string>

namespace Engine::Utf8 {

// Appends one code point as UTF-8. Callers pass valid scalar values; surrogates and values past
// U+10FFFF are written as U+FFFD so the output stays valid UTF-8.
void Append(std::string& out, char32_t codePoint);

}  // namespace Engine::Utf8
