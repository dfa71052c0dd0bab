/*
 * Registers the game's prefabs and checks that the quality controller can be made from its
 * resource path, takes its level from the device facts and stays one shared instance.
 */
#include "game/content/game_prefabs.h"

#include <gtest/gtest.h>

#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"
#include "game/foundation/quality/quality_settings_controller.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

class GamePrefabsTest : public GameTesting::FoundationTest {};

// The screens reach the quality controller by its resource path; the shipped game must carry it.
TEST_F(GamePrefabsTest, TheQualityControllerIsMadeFromItsPackagedResource) {
  // Set before the first Instance() call, so the controller finds the 1024 MB device when it is
  // made.
  Engine::Application::SetDeviceFacts(Engine::DeviceFacts{"content-phone", 1024, false});
  Game::Content::RegisterGamePrefabs();
  ASSERT_TRUE(Engine::Prefabs::Contains(Quality::QualitySettingsController::kResourcePath));

  auto& controller = Quality::QualitySettingsController::Instance();
  EXPECT_EQ(controller.QualityLevel(), 0) << "a 1 GB device starts on the lowest level";
  EXPECT_EQ(&Quality::QualitySettingsController::Instance(), &controller);
}

}  // namespace
