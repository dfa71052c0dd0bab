#include <gtest/gtest.h>

#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

using DesktopSettingsTest = PluginTest;

TEST(DesktopSettingsNames, EnvironmentNamesFollowTheKey) {
  const struct {
    const char* key;
    const char* name;
  } cases[] = {
      {"remoteConfig.source", "ROPE_DUEL_REMOTE_CONFIG_SOURCE"},
      {"privacyPopup.acceptAfterSeconds", "ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS"},
      {"advertisingId.limitAdTracking", "ROPE_DUEL_ADVERTISING_ID_LIMIT_AD_TRACKING"},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopSettings::EnvironmentName(c.key), c.name);
}

// Tests over the environment over the file; every read sees the file as it is now.
TEST_F(DesktopSettingsTest, SourcesLayerInOrder) {
  const std::string key = "remoteConfig.source";
  EXPECT_EQ(DesktopSettings::Text(key, "fallback"), "fallback");

  WriteFile(DesktopSettings::FilePath(), R"({"remoteConfig": {"source": "from-file.json"}})");
  EXPECT_EQ(DesktopSettings::Text(key, "fallback"), "from-file.json");
  WriteFile(DesktopSettings::FilePath(), R"({"remoteConfig": {"source": "edited.json"}})");
  EXPECT_EQ(DesktopSettings::Text(key, "fallback"), "edited.json");
  {
    ScopedEnvironment environment(DesktopSettings::EnvironmentName(key), "/from/environment.json");
    EXPECT_EQ(DesktopSettings::Text(key, "fallback"), "/from/environment.json");
    DesktopSettings::SetForTests(key, "from-test.json");
    EXPECT_EQ(DesktopSettings::Text(key, "fallback"), "from-test.json");
    DesktopSettings::ClearForTests();
    EXPECT_EQ(DesktopSettings::Text(key, "fallback"), "/from/environment.json");
  }
  EXPECT_EQ(DesktopSettings::Text(key, "fallback"), "edited.json");
}

TEST_F(DesktopSettingsTest, EnvironmentValuesAreReadAsJsonWhenTheyParse) {
  ScopedEnvironment limited(DesktopSettings::EnvironmentName("advertisingId.limitAdTracking"), "true");
  ScopedEnvironment timeout(DesktopSettings::EnvironmentName("remoteConfig.timeoutSeconds"), "2.5");
  EXPECT_TRUE(DesktopSettings::Bool("advertisingId.limitAdTracking", false));
  EXPECT_DOUBLE_EQ(DesktopSettings::Number("remoteConfig.timeoutSeconds", 10), 2.5);
}

TEST_F(DesktopSettingsTest, BadValuesGiveTheDefaultWithAWarning) {
  WriteFile(DesktopSettings::FilePath(), R"({"advertisingId": {"limitAdTracking": "sometimes"}})");
  EXPECT_TRUE(DesktopSettings::Bool("advertisingId.limitAdTracking", true));
  EXPECT_TRUE(LoggedContaining("advertisingId.limitAdTracking should be true or false"));

  WriteFile(DesktopSettings::FilePath(), "{ broken");
  EXPECT_DOUBLE_EQ(DesktopSettings::Number("remoteConfig.timeoutSeconds", 10), 10);
  EXPECT_TRUE(LoggedContaining("is not a JSON object"));
}

}  // namespace
}  // namespace Platform::Testing
