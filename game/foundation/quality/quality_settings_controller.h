#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Quality {

// Picks the rendering quality level once per run, from the level saved for this device or from the
// device's memory, applies it to the engine's presets and saves it. Persistent; reached through
// Instance(), which finds one in the loaded scenes or makes one from its packaged resource.
class QualitySettingsController : public Engine::Behaviour {
 public:
  enum class QualityType { LOW = 0, MEDIUM = 1, HIGH = 2, ULTRA = 3, LENGTH = 4 };
  using QualityLevelChanged = Engine::Event<int>;
  using QualityLevelTypeChanged = Engine::Event<QualityType>;

  static constexpr std::string_view kResourcePath = "Quality/QualitySettingsController";
  static constexpr std::string_view QualityDataNamePostfix = "QualityDataName";
  // Devices with at most this much memory (MB) get LOW, MEDIUM, HIGH; more gets ULTRA.
  static constexpr int kLowMemoryMb = 1024;
  static constexpr int kMediumMemoryMb = 1536;
  static constexpr int kHighMemoryMb = 2048;
  static constexpr int kTargetFrameRate = 60;

  static QualityLevelChanged OnQualityLevelChanged;
  static QualityLevelTypeChanged OnQualityLevelTypeChanged;

  // The controller; an Engine::Exception naming the type and its resource when there is none in the
  // loaded scenes and no resource to make one from.
  static QualitySettingsController& Instance();
  // The saved-level key for this device: "QualityDataName_" and the device name.
  static std::string QualityDataName();

  bool AlwaysUseDefaultQuality = false;

  QualitySettingsController() = default;
  QualitySettingsController(const QualitySettingsController& other)
      : Behaviour(other), AlwaysUseDefaultQuality(other.AlwaysUseDefaultQuality) {}

  // The saved level; 3 when none is saved.
  int QualityLevel();
  // Clamps to 0..3, switches the engine preset, turns shadows off, sets 60 frames per second,
  // saves the level and announces it.
  void SetQualityLevel(int level);
  void SetQualityLevel(QualityType level) { SetQualityLevel(static_cast<int>(level)); }
  // The level the device's memory suggests.
  int DefaultQualityLevel() const;
  QualityType QualityLevelType() const { return qualityLevelType_; }

  // These step from the engine's preset in force, not from the saved level, wrapping round.
  void SetNextQualityLevel();
  void SetPrevQualityLevel();
  void SwitchQualityLevel();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  QualityType qualityLevelType_ = QualityType::ULTRA;
};

std::string_view QualityTypeName(QualitySettingsController::QualityType type);

}  // namespace Quality
