#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/desktop/haptics.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

class HapticsTest : public PluginTest {};

TEST_F(HapticsTest, EveryCallIsRecordedInOrderInMemoryAndInTheFile) {
  Haptics::Transient(0.5f, 0.0f);
  Haptics::Play(HapticKind::HeavyImpact);
  Haptics::Vibrate();
  Haptics::StopContinuous();

  const auto records = Haptics::Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].call, "transient");
  EXPECT_EQ(records[0].arguments, (NativeArgs{0.5f, 0.0f}));
  EXPECT_EQ(records[1].call, "haptic");
  // A haptic kind is recorded as its number and its name; HeavyImpact gives 6 and "HeavyImpact".
  EXPECT_EQ(records[1].arguments, (NativeArgs{std::int32_t{6}, std::string("HeavyImpact")}));
  EXPECT_EQ(records[2].call, "vibrate");
  EXPECT_EQ(records[3].call, "stopContinuous");

  Haptics::Flush();
  const auto lines = ReadLines(DataPath() / Haptics::kFileName);
  ASSERT_EQ(lines.size(), 4u);
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["call"], "transient");
  EXPECT_FLOAT_EQ(first["arguments"][0].get<float>(), 0.5f);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["arguments"][1], "HeavyImpact");
}

TEST_F(HapticsTest, ResetForgetsTheMemoryButNotTheFile) {
  Haptics::Vibrate();
  Haptics::Flush();
  // The line was flushed before the reset, so one line must remain although no record does.
  ResetDesktopPlugins();
  EXPECT_TRUE(Haptics::Records().empty());
  EXPECT_EQ(ReadLines(DataPath() / Haptics::kFileName).size(), 1u);
}

}  // namespace
}  // namespace Platform::Testing
