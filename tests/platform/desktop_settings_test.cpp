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

  // An environment value that is not JSON is its text, whatever its bytes; the warning shows them.
  ScopedEnvironment environment(DesktopSettings::EnvironmentName("remoteConfig.timeoutSeconds"), "\x9c\xff");
  EXPECT_DOUBLE_EQ(DesktopSettings::Number("remoteConfig.timeoutSeconds", 10), 10);
  EXPECT_TRUE(LoggedContaining("remoteConfig.timeoutSeconds should be a number"));
}

// Copying or writing a value recurses once per level: a value nested a hundred thousand levels deep
// used to overflow the stack at every start. It is refused with a line that says why.
TEST_F(DesktopSettingsTest, AValueNestedTooDeeplyIsRefusedAndTheDefaultsHold) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  WriteFile(DesktopSettings::FilePath(), R"({"remoteConfig": {"source": )" + deep + "}}");
  EXPECT_EQ(DesktopSettings::Text("remoteConfig.source", "remote-config.json"), "remote-config.json");
  EXPECT_DOUBLE_EQ(DesktopSettings::Number("remoteConfig.timeoutSeconds", 10), 10);
  EXPECT_TRUE(LoggedContaining("is not a JSON object (nested deeper than 512 levels); using defaults"));

  // From the environment it is not JSON within the limit, so it is its text, and a wrong kind.
  ScopedEnvironment environment(DesktopSettings::EnvironmentName("advertisingId.limitAdTracking"), deep);
  EXPECT_FALSE(DesktopSettings::Bool("advertisingId.limitAdTracking", false));
  EXPECT_TRUE(LoggedContaining("ROPE_DUEL_ADVERTISING_ID_LIMIT_AD_TRACKING is nested deeper than 512 levels"));
  EXPECT_TRUE(LoggedContaining("advertisingId.limitAdTracking should be true or false"));
}

}  // namespace
}  // namespace Platform::Testing
