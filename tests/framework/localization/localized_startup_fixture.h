#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "framework/core/exceptions/exceptions.h"
#include "framework/localization/i_localization_service.h"
#include "tests/framework/startup/startup_fixture.h"

namespace Velmora::Testing {

// A real framework run with the built modules and a configuration holding the given "localization"
// node, so texts and labels find the service as the game's do.
class LocalizedStartupTest : public StartupTest {
 protected:
  explicit LocalizedStartupTest(const char* localizationNode) {
    registry_.RegisterModules(FrameworkModules());
    WriteConfig("", localizationNode);
    Exceptions::Initialize(nullptr);
  }

  // Starts the framework in English.
  void StartFramework() {
    Core::Initialize();
    ASSERT_NE(Core::Localization(), nullptr);
    Core::Localization()->SetActiveLanguage(std::string_view("English"));
  }
};

}  // namespace Velmora::Testing
