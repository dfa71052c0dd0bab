#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Contextual forms of Arabic letters for renderers that draw characters one by one: each letter
// becomes the presentation form its neighbours call for (isolated, initial, medial, final), and
// lam followed by alef becomes its ligature. The text stays in logical order; other scripts pass
// through unchanged.
class ArabicShaping {
 public:
  static std::string ToPresentationForms(std::string_view text);
};

}  // namespace Engine
