/*
 * Drives build information from both ends: the text form of a date, and the values that BuildInfo
 * hands out. Plain tests call BuildInfoConfigNode directly, while the fixture tests load JSON and
 * read through BuildInfo's static functions. Those functions share process-wide state, so a
 * configuration has to be loaded before the first read. Without a configured node, the constants
 * of BuildStamp take its place.
 */
#include "framework/core/build_info/build_info.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/build_info/build_stamp.h"
#include "tests/framework/metadata/metadata_test_support.h"

namespace Velmora::Testing {
namespace {

using DateTime = BuildInfoConfigNode::DateTimeValue;

TEST(BuildDateTest, InvariantFormReadsAndWritesBack) {
  struct Case {
    const char* text;
    bool valid;
    DateTime time;
  } cases[] = {
      {"03/14/2024 09:26:53", true, {2024, 3, 14, 9, 26, 53, 0}},
      {"3/4/2024 9:05", true, {2024, 3, 4, 9, 5, 0, 0}},
      {"02/29/2024", true, {2024, 2, 29, 0, 0, 0, 0}},
      {"02/29/2023 00:00:00", false, {}},
      {"14/03/2024 09:26:53", false, {}},  // day first is not the invariant form
      {"2024-03-14T09:26:53", false, {}},
      {"03/14/2024 24:00:00", false, {}},
      {"03/14/2024 09:26:53 PM", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    auto parsed = BuildInfoConfigNode::ParseInvariant(c.text);
    // The assertion stops the test before an empty optional could be dereferenced; a row that is
    // rightly refused ends at the continue.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(parsed->year, c.time.year) << c.text;
    EXPECT_EQ(parsed->month, c.time.month) << c.text;
    EXPECT_EQ(parsed->day, c.time.day) << c.text;
    EXPECT_EQ(parsed->hour, c.time.hour) << c.text;
    EXPECT_EQ(parsed->minute, c.time.minute) << c.text;
    EXPECT_EQ(parsed->second, c.time.second) << c.text;
  }
  // Writing pads what reading accepts unpadded: 3/4/2024 9:05 reads as March 4 and comes back as
  // 03/04/2024 09:05:00.
  EXPECT_EQ(BuildInfoConfigNode::FormatInvariant({2024, 3, 4, 9, 5, 0, 0}), "03/04/2024 09:05:00");
}

TEST(BuildDateTest, UpdateBuildInfoWritesTheInformationLine) {
  BuildInfoConfigNode node;
  EXPECT_EQ(node.infoString, "N/A");
  // The free date text goes only into the information line, while dateTimeText is formatted from
  // the structured time.
  node.UpdateBuildInfo("Rope Duel", "1.4.2", 318, "Mar 14 2024", {2024, 3, 14, 9, 26, 53, 0});
  EXPECT_EQ(node.version, "1.4.2");
  EXPECT_EQ(node.build, 318);
  EXPECT_EQ(node.dateTimeText, "03/14/2024 09:26:53");
  EXPECT_EQ(node.infoString, "Rope Duel (1.4.2 build:318 (Mar 14 2024))");
  ASSERT_TRUE(node.DateTime().has_value());
  EXPECT_EQ(node.DateTime()->day, 14);
}

TEST_F(MetadataTest, ConfiguredBuildInfoIsReadOnceAndKept) {
  LoadConfig(R"json({"BuildInfo":{"infoString":"Rope Duel (2.0 build:7 (x))","version":"2.0","build":7,"dateTimeText":"12/31/2023 23:59:59"}})json");
  EXPECT_EQ(BuildInfo::BuildVersion(), "2.0");
  EXPECT_EQ(BuildInfo::BuildNumber(), 7);
  EXPECT_EQ(BuildInfo::InfoString(), "Rope Duel (2.0 build:7 (x))");
  ASSERT_TRUE(BuildInfo::BuildDateTime().has_value());
  EXPECT_EQ(BuildInfo::BuildDateTime()->year, 2023);

  // Loading again destroys the first Config, so the 2.0 below can only come from what BuildInfo
  // already holds.
  LoadConfig(R"({"BuildInfo":{"version":"3.0"}})");
  EXPECT_EQ(BuildInfo::BuildVersion(), "2.0") << "the node is read on first use and kept";
}

TEST_F(MetadataTest, UnreadableBuildDateIsLoggedAndLeftEmpty) {
  LoadConfig(R"({"BuildInfo":{"version":"2.0","dateTimeText":"31.12.2023"}})");
  EXPECT_FALSE(BuildInfo::BuildDateTime().has_value());
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Warning, "31.12.2023"));
  // A node without infoString keeps the default; the line is not composed from the configured
  // version.
  EXPECT_EQ(BuildInfo::InfoString(), "N/A");
}

TEST_F(MetadataTest, WithoutAConfiguredNodeTheBuildsStampIsUsed) {
  LoadConfig(R"({})");
  EXPECT_EQ(BuildInfo::BuildVersion(), BuildStamp::kVersion);
  EXPECT_EQ(BuildInfo::BuildNumber(), BuildStamp::kBuildNumber);
  EXPECT_EQ(BuildInfo::InfoString(), std::string(BuildStamp::kProductName) + " (" + std::string(BuildStamp::kVersion) +
                                         " build:" + std::to_string(BuildStamp::kBuildNumber) + " (" +
                                         std::string(BuildStamp::kBuildDateText) + "))");
  ASSERT_TRUE(BuildInfo::BuildDateTime().has_value()) << "the build writes its date in the invariant form";
  // A stamp of 3/4/2024 9:05 would parse but fail here, because formatting pads it and adds the
  // seconds.
  EXPECT_EQ(BuildInfoConfigNode::FormatInvariant(*BuildInfo::BuildDateTime()), BuildStamp::kBuildDateText);
}

}  // namespace
}  // namespace Velmora::Testing
