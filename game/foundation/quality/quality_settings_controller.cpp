/*
 * Holds the current quality level, applies it to the engine, saves it under a key for the device
 * name and tells listeners. Instance finds or makes the controller of the current world, and Awake
 * picks the starting level, either the saved one or one based on memory. Level changes go through
 * SetQualityLevel, which the stepping methods call with a wrapped level.
 */
#include "game/foundation/quality/quality_settings_controller.h"

#include <algorithm>
#include <array>

#include "engine/core/exception.h"
#include "engine/core/ref.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "game/foundation/data/user_data_manager.h"

namespace Quality {

namespace {

// Kept per world, while the events below are shared by the whole process.
struct ControllerSlot {
  Engine::Ref<QualitySettingsController> instance;
};

ControllerSlot& Slot() { return Engine::World::Current().Extension<ControllerSlot>(); }

constexpr int kLevelCount = static_cast<int>(QualitySettingsController::QualityType::LENGTH);
constexpr int kHighestLevel = kLevelCount - 1;

}  // namespace

// Static, so they outlive any one controller; listeners have to disconnect when they are
// destroyed.
QualitySettingsController::QualityLevelChanged QualitySettingsController::OnQualityLevelChanged;
QualitySettingsController::QualityLevelTypeChanged QualitySettingsController::OnQualityLevelTypeChanged;

std::string_view QualityTypeName(QualitySettingsController::QualityType type) {
  // One extra slot holds the name of LENGTH; an index beyond it gives an empty view.
  static constexpr std::array<std::string_view, kLevelCount + 1> kNames{"LOW", "MEDIUM", "HIGH", "ULTRA", "LENGTH"};
  const int index = static_cast<int>(type);
  return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[index] : std::string_view{};
}

// Looks in the slot, then in the scenes, then makes one from the resource; throws if that resource
// is missing or carries no controller.
QualitySettingsController& QualitySettingsController::Instance() {
  auto& slot = Slot();
  if (auto* found = slot.instance.Get()) return *found;
  if (auto* found = Engine::FindObjectOfType<QualitySettingsController>()) {
    slot.instance = found;
    return *found;
  }
  const std::string missing = "QualitySettingsController: there is none in the scenes and no resource \"" +
                              std::string(kResourcePath) + "\" to make one from";
  if (!Engine::Prefabs::Contains(kResourcePath)) throw Engine::Exception(missing);
  auto* object = Engine::Prefabs::Instantiate(kResourcePath);
  auto* made = object != nullptr ? object->GetComponent<QualitySettingsController>() : nullptr;
  if (made == nullptr) throw Engine::Exception(missing);
  slot.instance = made;
  Engine::SceneManager::DontDestroyOnLoad(*object);
  return *made;
}

std::string QualitySettingsController::QualityDataName() {
  return std::string(QualityDataNamePostfix) + "_" + Engine::Application::DeviceName();
}

void QualitySettingsController::Awake() {
  // The one being made from the resource becomes the instance now, so a listener of the first
  // level it applies below already finds it.
  auto& slot = Slot();
  if (!slot.instance) slot.instance = this;
  // Even a saved level goes through SetQualityLevel, since the engine settings and the listeners
  // need it applied in this run too.
  if (!AlwaysUseDefaultQuality && UserDataManager::Instance().HasKey(QualityDataName())) {
    SetQualityLevel(QualityLevel());
  } else {
    SetQualityLevel(DefaultQualityLevel());
  }
}

void QualitySettingsController::OnDestroy() {
  auto& slot = Slot();
  // A second controller being destroyed must not clear the slot of the one in use.
  if (slot.instance == this) slot.instance.Reset();
}

int QualitySettingsController::QualityLevel() {
  // With nothing saved this reports the highest level, not the memory-based default.
  return UserDataManager::Instance().LoadInt(QualityDataName(), kHighestLevel);
}

void QualitySettingsController::SetQualityLevel(int level) {
  level = std::clamp(level, 0, kHighestLevel);
  qualityLevelType_ = static_cast<QualityType>(level);
  Engine::QualitySettings::SetQualityLevel(level);
  Engine::QualitySettings::SetShadows(Engine::ShadowQuality::Disable);
  Engine::Application::SetTargetFrameRate(kTargetFrameRate);
  // Saved before the events are raised, so a listener that calls QualityLevel reads the new value.
  UserDataManager::Instance().Save(QualityDataName(), static_cast<int32_t>(level));
  OnQualityLevelChanged.Raise(level);
  OnQualityLevelTypeChanged.Raise(qualityLevelType_);
}

int QualitySettingsController::DefaultQualityLevel() const {
  const int memory = Engine::Application::SystemMemorySize();
  // The limits are inclusive: memory equal to kLowMemoryMb still gives LOW.
  if (memory <= kLowMemoryMb) return static_cast<int>(QualityType::LOW);
  if (memory <= kMediumMemoryMb) return static_cast<int>(QualityType::MEDIUM);
  if (memory <= kHighMemoryMb) return static_cast<int>(QualityType::HIGH);
  return static_cast<int>(QualityType::ULTRA);
}

void QualitySettingsController::SetNextQualityLevel() {
  const int next = Engine::QualitySettings::GetQualityLevel() + 1;
  // From ULTRA, 3 + 1 = 4 reaches the level count and wraps to 0.
  SetQualityLevel(next >= kLevelCount ? 0 : next);
}

void QualitySettingsController::SetPrevQualityLevel() {
  const int previous = Engine::QualitySettings::GetQualityLevel() - 1;
  // From LOW, 0 - 1 = -1 wraps to 3, the highest level.
  SetQualityLevel(previous < 0 ? kHighestLevel : previous);
}

void QualitySettingsController::SwitchQualityLevel() { SetPrevQualityLevel(); }

}  // namespace Quality
