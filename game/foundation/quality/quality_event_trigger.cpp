/*
 * Turns a quality level into the matching configured event, once at the start for the current
 * level and again whenever the controller announces one.
 */
#include "game/foundation/quality/quality_event_trigger.h"

#include "game/foundation/quality/quality_settings_controller.h"

namespace Quality {

void QualityEventTrigger::Start() {
  auto& controller = QualitySettingsController::Instance();
  levelChanged_ =
      QualitySettingsController::OnQualityLevelChanged.Connect(Engine::Bind(this, &QualityEventTrigger::Apply));
  Apply(controller.QualityLevel());
}

void QualityEventTrigger::OnDestroy() { levelChanged_.Disconnect(); }

void QualityEventTrigger::Apply(int level) {
  // Entries are matched by position, not by name: level 2 raises the third, and a level past the
  // end raises the default.
  const bool inList = level >= 0 && level < static_cast<int>(qualityEvent.size());
  (inList ? qualityEvent[level] : defaultSettings).QualitySet.Raise();
}

}  // namespace Quality
