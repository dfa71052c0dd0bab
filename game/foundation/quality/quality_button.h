#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref_remap.h"
#include "engine/ui/text.h"
#include "game/foundation/quality/quality_settings_controller.h"

namespace Quality {

// A settings button that steps the quality level and shows the level's name in its title.
class QualityButton : public Engine::Behaviour {
 public:
  using QualityType = QualitySettingsController::QualityType;

  Engine::Ref<Engine::Text> title;

  QualityButton() = default;

  void SetQuality(QualityType level);
  void SetNextQuality();
  void SetPrevQuality();
  void SwitchQuality();
  // Writes the level's name ("LOW", "MEDIUM", "HIGH", "ULTRA") into the title.
  void RefreshContent(QualityType level);
  void SendEvent() {}

 protected:
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::RefRemap& remap) override;

 private:
  Engine::Connection levelChanged_;
};

}  // namespace Quality
