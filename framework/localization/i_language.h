#pragma once

#include <string>

#include "framework/core/metadata/culture.h"

namespace Velmora::Localization {

// One configured language. Names are compared without regard to case; translations are kept under
// the lower-case name.
class ILanguage {
 public:
  virtual ~ILanguage() = default;
  virtual std::string Name() const = 0;
  virtual std::string TranslatedName() const = 0;
  virtual bool RightToLeft() const = 0;
  // The culture texts of this language are cased with.
  virtual const Metadata::Culture& CultureInfo() const = 0;
};

}  // namespace Velmora::Localization
