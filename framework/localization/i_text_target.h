#pragma once

#include <string>

namespace Velmora::Localization {

// A widget on a scene object that shows one text: the user-interface label or the 3D text.
// The localized text components find it on their own object and hand it their current value.
class ITextTarget {
 public:
  virtual ~ITextTarget() = default;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace Velmora::Localization
