/*
 * Checks how the quality controller chooses its first level, saves it per device, applies it to
 * the engine and tells its listeners, and how the controller itself is found or made. The first
 * call of Instance() does the choosing, so a test sets up the device and the saved values before
 * it. The fixture's device has 4096 MB, which gives the highest level unless a test changes it.
 * ForgetController plays a new start within one test: the controller goes, the saved level stays.
 */
#include "game/foundation/quality/quality_settings_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/exception.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "tests/game/foundation/quality/quality_test_support.h"

namespace {

using Engine::Prefs;
using Quality::QualitySettingsController;
using QualityType = QualitySettingsController::QualityType;

class QualitySettingsControllerTest : public GameTesting::QualityTest {};

TEST_F(QualitySettingsControllerTest, AFirstStartChoosesTheLevelByMemoryAndSavesItForTheDevice) {
  // The limits are inclusive: 1024 MB still gives level 0, 1536 level 1 and 2048 level 2, and one
  // megabyte more moves each up by one.
  const std::pair<int, int> cases[] = {{512, 0}, {1024, 0}, {1025, 1}, {1536, 1}, {1537, 2}, {2048, 2}, {2049, 3}};
  for (const auto& [memory, level] : cases) {
    // Both have to go before each case: Instance() would return a living controller as it is, and
    // a saved level would win over the choice by memory.
    ForgetController();
    Prefs::DeleteAll();
    SetDevice(kDevice, memory);
    auto& controller = QualitySettingsController::Instance();
    EXPECT_EQ(controller.DefaultQualityLevel(), level) << memory;
    EXPECT_EQ(static_cast<int>(controller.QualityLevelType()), level) << memory;
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), level) << memory;
    EXPECT_EQ(Prefs::GetInt(SavedKey(), -1), level) << memory;
  }
}

TEST_F(QualitySettingsControllerTest, ASavedLevelWinsUnlessTheDefaultIsForced) {
  // The device's 4096 MB would give ULTRA, so MEDIUM can come only from the saved value.
  Prefs::SetInt(SavedKey(), 1);
  EXPECT_EQ(QualitySettingsController::Instance().QualityLevelType(), QualityType::MEDIUM);

  ForgetController();
  // The flag is read while the resource builds a controller, so it must be set before the next
  // Instance(). The saved 1 is still there; it is passed over and then overwritten with 3.
  alwaysUseDefault_ = true;
  EXPECT_EQ(QualitySettingsController::Instance().QualityLevelType(), QualityType::ULTRA);
  EXPECT_EQ(Prefs::GetInt(SavedKey(), -1), 3);
}

TEST_F(QualitySettingsControllerTest, TheSavedLevelBelongsToTheDeviceName) {
  Prefs::SetInt(SavedKey("another-phone"), 0);
  // 1500 MB gives level 1, which differs from the other phone's saved 0, so a mix-up of the two
  // keys would show.
  SetDevice(kDevice, 1500);
  EXPECT_EQ(QualitySettingsController::Instance().QualityLevelType(), QualityType::MEDIUM);
  EXPECT_EQ(QualitySettingsController::QualityDataName(), "QualityDataName_test-phone");
  EXPECT_EQ(Prefs::GetInt(SavedKey("another-phone"), -1), 0);
}

TEST_F(QualitySettingsControllerTest, EveryLevelIsClampedAppliedWithoutShadowsAtSixtyFramesAndAnnounced) {
  auto& controller = QualitySettingsController::Instance();
  std::vector<std::string> heard;
  auto byNumber = QualitySettingsController::OnQualityLevelChanged.Connect(
      [&](int level) { heard.push_back("int " + std::to_string(level)); });
  auto byType = QualitySettingsController::OnQualityLevelTypeChanged.Connect(
      [&](QualityType level) { heard.push_back("type " + std::string(Quality::QualityTypeName(level))); });

  // 7 is clamped to 3 and -2 to 0. The saved value and both events carry the clamped level, not
  // the one asked for.
  const std::pair<int, int> cases[] = {{7, 3}, {-2, 0}, {1, 1}, {2, 2}};
  for (const auto& [asked, applied] : cases) {
    // Shadows and frame rate are moved off the expected values each time, so a check cannot pass
    // on what the last case left behind.
    Engine::QualitySettings::SetShadows(Engine::ShadowQuality::All);
    Engine::Application::SetTargetFrameRate(30);
    heard.clear();
    controller.SetQualityLevel(asked);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), applied) << asked;
    EXPECT_EQ(Prefs::GetInt(SavedKey(), -1), applied) << asked;
    EXPECT_EQ(controller.QualityLevel(), applied) << asked;
    EXPECT_EQ(Engine::QualitySettings::Shadows(), Engine::ShadowQuality::Disable) << asked;
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60) << asked;
    // The comparison is exact: each event is raised once per call, the number before the type.
    EXPECT_EQ(heard, (std::vector<std::string>{"int " + std::to_string(applied),
                                               "type " + std::string(Quality::QualityTypeName(
                                                             static_cast<QualityType>(applied)))}));
  }
}

TEST_F(QualitySettingsControllerTest, StepsStartFromThePresetInForceAndWrapRound) {
  auto& controller = QualitySettingsController::Instance();
  controller.SetQualityLevel(3);
  controller.SetNextQualityLevel();
  EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
  controller.SetPrevQualityLevel();
  EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 3);
  // Goes down like SetPrevQualityLevel, here from 3 to 2.
  controller.SwitchQualityLevel();
  EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);

  // The preset changed behind the controller's back: the step follows the engine, not the save.
  Engine::QualitySettings::SetQualityLevel(0);
  controller.SetNextQualityLevel();
  // A step from the former level 2 would have saved 3; the 1 comes from the engine's 0.
  EXPECT_EQ(Prefs::GetInt(SavedKey(), -1), 1);
}

TEST_F(QualitySettingsControllerTest, AControllerInTheSceneIsUsedAndNoneAnywhereIsAnError) {
  auto& placed = Engine::SceneObject::Create("Placed").AddComponent<QualitySettingsController>();
  EXPECT_EQ(&QualitySettingsController::Instance(), &placed);
  // The placed object has another name, so an object of this name would mean that the resource was
  // built as well.
  EXPECT_EQ(CountObjectsNamed("QualitySettingsController"), 0);

  ForgetController();
  // Takes the place of the fixture's resource with one that adds no controller, so neither the
  // scene nor the resource can supply one.
  Engine::Prefabs::Register(std::string(QualitySettingsController::kResourcePath), [](Engine::SceneObject&) {});
  try {
    QualitySettingsController::Instance();
    FAIL() << "expected an error";
  } catch (const Engine::Exception& error) {
    EXPECT_NE(std::string(error.what()).find("QualitySettingsController"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("Quality/QualitySettingsController"), std::string::npos);
  }
}

TEST_F(QualitySettingsControllerTest, TheMadeControllerIsPersistentAndMadeOnce) {
  auto& first = QualitySettingsController::Instance();
  EXPECT_EQ(&QualitySettingsController::Instance(), &first);
  // Objects in this scene survive the loading of another scene, and the controller with them.
  EXPECT_EQ(first.GameObject().GetScene().Name(), Engine::SceneManager::kDontDestroyOnLoadName);
  EXPECT_EQ(Engine::FindObjectsOfType<QualitySettingsController>(true).size(), 1u);
}

}  // namespace
