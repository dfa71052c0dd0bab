#include "framework/localization/ui_text_target.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/format.h"

namespace Velmora::Localization {

void UiTextTarget::SetText(const std::string& text) {
  // Looked up on every call: the label may be added after this component or removed before it.
  if (auto* label = GameObject().GetComponent<::Engine::Text>()) {
    label->SetText(text);
    warned_ = false;
    return;
  }
  if (!warned_) Log::Warning(Utility::Format(kNoLabelWarning, GameObject().Name()));
  warned_ = true;
}

}  // namespace Velmora::Localization
