#pragma once

#include <string>

#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_functions.h"
#include "game/foundation/quality/quality_settings_controller.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace GameTesting {

// A device of a chosen memory size and the controller's packaged resource.
class QualityTest : public FoundationTest {
 protected:
  static constexpr const char* kDevice = "test-phone";

  QualityTest() {
    SetDevice(kDevice, 4096);
    Engine::Prefabs::Register(std::string(Quality::QualitySettingsController::kResourcePath),
                              [this](Engine::SceneObject& root) {
                                root.AddComponent<Quality::QualitySettingsController>().AlwaysUseDefaultQuality =
                                    alwaysUseDefault_;
                              });
  }

  void SetDevice(const std::string& name, int memoryMb) {
    Engine::Application::SetDeviceFacts(Engine::DeviceFacts{name, memoryMb, false});
  }

  // Destroys the controller in use, so the next Instance() makes a new one as at the next start.
  void ForgetController() {
    for (auto* controller : Engine::FindObjectsOfType<Quality::QualitySettingsController>(true)) {
      Engine::Destroy(controller->GameObject());
    }
    world_.StepFrame(1.0 / 60.0);
  }

  static std::string SavedKey(const std::string& device = kDevice) { return "QualityDataName_" + device; }

  bool alwaysUseDefault_ = false;
};

}  // namespace GameTesting
