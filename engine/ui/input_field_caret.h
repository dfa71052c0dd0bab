#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace Engine {

class InputField;

// What a focused input field draws over its text: the selection's highlight and the blinking caret,
// placed from the text's laid-out characters. It stands on the text component's rectangle, just
// before it in the hierarchy, and draws nothing while the field is not focused.
class InputFieldCaret : public Graphic {
 public:
  static constexpr std::string_view kObjectName = "Caret";

  Ref<InputField> field;

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
  void RemapReferences(const RefRemap& remap) override;
};

}  // namespace Engine
