/*
 * Passes button presses to the quality controller and shows the level it announces. The setters
 * leave the title alone: the controller raises its type event when a level is set, and
 * RefreshContent, connected in Start, rewrites the text.
 */
#include "game/foundation/quality/quality_button.h"

#include <string>

#include "engine/render/quality_settings.h"

namespace Quality {

void QualityButton::Start() {
  auto& controller = QualitySettingsController::Instance();
  levelChanged_ = QualitySettingsController::OnQualityLevelTypeChanged.Connect(
      Engine::Bind(this, &QualityButton::RefreshContent));
  // The event only reports levels set later, so the current one is written once here.
  RefreshContent(controller.QualityLevelType());
}

void QualityButton::OnDestroy() { levelChanged_.Disconnect(); }

void QualityButton::RemapReferences(const Engine::RefRemap& remap) { remap(title); }

void QualityButton::SetQuality(QualityType level) { QualitySettingsController::Instance().SetQualityLevel(level); }
void QualityButton::SetNextQuality() { QualitySettingsController::Instance().SetNextQualityLevel(); }
void QualityButton::SetPrevQuality() { QualitySettingsController::Instance().SetPrevQualityLevel(); }
void QualityButton::SwitchQuality() { QualitySettingsController::Instance().SwitchQualityLevel(); }

void QualityButton::RefreshContent(QualityType level) {
  // A value the name table does not cover gives an empty name, which blanks the title.
  if (auto* text = title.Get()) text->SetText(std::string(QualityTypeName(level)));
}

}  // namespace Quality
