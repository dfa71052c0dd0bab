/*
 * Sets its object's activity from the entry for the current quality level, at the start and on
 * each announced level.
 */
#include "game/foundation/quality/quality_object_activator.h"

#include "game/foundation/quality/quality_settings_controller.h"

namespace Quality {

void QualityObjectActivator::Start() {
  const bool active = GameObject().ActiveSelf();
  // Taken before Apply changes the activity; a default configured beforehand is overwritten.
  defaultSettings = ObjectSettings{{}, active, active};
  auto& controller = QualitySettingsController::Instance();
  levelChanged_ =
      QualitySettingsController::OnQualityLevelChanged.Connect(Engine::Bind(this, &QualityObjectActivator::Apply));
  Apply(controller.QualityLevel());
}

// Disconnected only on destruction, so a level that switched the object off can be followed by one
// that switches it on again.
void QualityObjectActivator::OnDestroy() { levelChanged_.Disconnect(); }

void QualityObjectActivator::Apply(int level) {
  const bool inList = level >= 0 && level < static_cast<int>(objectSettings.size());
  const ObjectSettings& settings = inList ? objectSettings[level] : defaultSettings;
  GameObject().SetActive(settings.CanEnable());
}

}  // namespace Quality
