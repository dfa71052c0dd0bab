#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "platform/desktop/haptics.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

class DesktopPluginsTest : public PluginTest {};

// Registering the plug-ins hands their state to the run: its end forgets what every one of them
// kept, those a later plug-in brought along as well as the first ones, and nobody calls a reset.
TEST_F(DesktopPluginsTest, TheEndOfARunForgetsWhatEveryPluginKept) {
  {
    Engine::World run;
    RegisterDesktopPlugins();
    DesktopMediationSdk::Instance().SetUserId("player");
    Haptics::Vibrate();
    DesktopMediationSdk::Flush();
    ASSERT_FALSE(DesktopMediationSdk::Instance().Records().empty());
    ASSERT_FALSE(Haptics::Records().empty());
  }
  EXPECT_TRUE(DesktopMediationSdk::Instance().Records().empty());
  EXPECT_TRUE(Haptics::Records().empty());
}

}  // namespace
}  // namespace Platform::Testing
