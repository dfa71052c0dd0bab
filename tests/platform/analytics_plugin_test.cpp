#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/bundle_object.h"
#include "platform/desktop/crash_reporting_plugin.h"
#include "platform/desktop/identifier_file.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

class AnalyticsPluginTest : public PluginTest {
 protected:
  // Asks for the id through a listener and pumps until the answer has arrived, since it comes as a
  // callback and not as a return value. heard_ is emptied before the request, so heard_[0] cannot
  // be the answer to an earlier call in the same test. With no answer the expectation fails and an
  // empty string is returned, which keeps the index from running past the end.
  std::string AppInstanceId() {
    auto listener = RecordingListener(AnalyticsPlugin::kListenerInterface, {"AppInstanceIdReceived"});
    heard_.clear();
    auto instance = analytics_.CallStaticObject("getInstance");
    instance->Call("setEngineProxyListener", {listener});
    instance->Call("getAppInstanceId");
    EXPECT_TRUE(PumpUntil([&] { return !heard_.empty(); }));
    return heard_.empty() ? std::string() : std::get<std::string>(heard_[0].args.at(0));
  }

  // Each line is parsed on its own, as the file as a whole is not one JSON document. A line that
  // is not valid JSON throws and so fails the test.
  std::vector<nlohmann::json> FileLines(const char* fileName) {
    FlushDesktopPlugins();
    std::vector<nlohmann::json> lines;
    for (const auto& line : ReadLines(DataPath() / fileName)) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  NativeClass analytics_ = NativeClass::Get(AnalyticsPlugin::kClassName);
  NativeClass crash_ = NativeClass::Get(CrashReportingPlugin::kClassName);
};

TEST_F(AnalyticsPluginTest, EventsWithTypedParametersBecomeJsonLines) {
  auto bundle = NativeClass::Get(BundleObject::kClassName).New();
  bundle->Call("putInt", {std::string("level"), std::int32_t{3}});
  bundle->Call("putDouble", {std::string("time"), 1.5});
  bundle->Call("putString", {std::string("skin"), NativeValue{}});
  // Five billion does not fit into 32 bits, so a value narrowed on its way to the file would show.
  bundle->Call("putLong", {std::string("cash"), std::int64_t{5000000000}});
  bundle->Call("putBoolean", {std::string("won"), true});
  bundle->Call("putFloat", {std::string("level"), 2.5f});  // a name put again keeps its place
  analytics_.CallStatic("logEvent", {std::string("level_end"), bundle});
  analytics_.CallStatic("logEvent", {std::string("no_tablet")});
  analytics_.CallStatic("setConsent", {false});
  analytics_.CallStatic("setUserProperty", {std::string("segment"), std::string("b")});

  const auto records = AnalyticsPlugin::Records();
  ASSERT_EQ(records.size(), 4u);
  // Six puts give five parameters: the float put last under "level" replaced both the value and
  // the type of the int at index 0.
  ASSERT_EQ(records[0].parameters.size(), 5u);
  EXPECT_EQ(records[0].parameters[0].first, "level");
  EXPECT_TRUE(std::holds_alternative<float>(records[0].parameters[0].second));
  EXPECT_TRUE(std::holds_alternative<double>(records[0].parameters[1].second));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(records[0].parameters[2].second));

  const auto lines = FileLines(AnalyticsPlugin::kFileName);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["call"], "logEvent");
  // The event name alone is an argument; the bundle's content goes under "parameters", a key that
  // is absent for an event logged without a bundle.
  EXPECT_EQ(lines[0]["arguments"], nlohmann::json::array({"level_end"}));
  // 2.5 has an exact binary form, so the float and the double parsed from the file compare equal.
  EXPECT_EQ(lines[0]["parameters"][0], (nlohmann::json{{"name", "level"}, {"type", "float"}, {"value", 2.5}}));
  EXPECT_EQ(lines[0]["parameters"][2], (nlohmann::json{{"name", "skin"}, {"type", "null"}, {"value", nullptr}}));
  EXPECT_EQ(lines[0]["parameters"][3]["value"], 5000000000LL);
  EXPECT_FALSE(lines[1].contains("parameters"));
  EXPECT_EQ(lines[2], (nlohmann::json{{"call", "setConsent"}, {"arguments", {false}}}));
  // json::array is needed here: a plain brace list of two values that starts with a string can be
  // read as a key and its value, giving {"segment": "b"} instead of a list.
  EXPECT_EQ(lines[3]["arguments"], nlohmann::json::array({"segment", "b"}));
}

TEST_F(AnalyticsPluginTest, TheFileGrowsAcrossRestarts) {
  analytics_.CallStatic("logEvent", {std::string("first")});
  FlushDesktopPlugins();
  // The reset stands for a restart: the records start again at none while the file keeps its first
  // line, hence two lines but one record at the end.
  ResetDesktopPlugins();
  analytics_.CallStatic("logEvent", {std::string("second")});
  const auto lines = FileLines(AnalyticsPlugin::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["arguments"][0], "second");
  EXPECT_EQ(AnalyticsPlugin::Records().size(), 1u);
}

TEST_F(AnalyticsPluginTest, TheAppInstanceIdIsKeptInTheDataFolder) {
  const auto id = AppInstanceId();
  EXPECT_TRUE(IdentifierFile::IsValid(id, IdentifierFile::Format::Hex32)) << id;
  // After the reset the same id can only come from what was stored, as a newly made one would
  // differ. The id must also stay out of the log.
  ResetDesktopPlugins();
  EXPECT_EQ(AppInstanceId(), id);
  EXPECT_FALSE(LoggedContaining(id));
}

TEST_F(AnalyticsPluginTest, CrashReportsAreWrittenWhileCollectionIsOn) {
  crash_.CallStatic("setCustomKey", {std::string("level"), std::int32_t{4}});
  crash_.CallStatic("setCustomKey", {std::string("speed"), 2.5f});
  crash_.CallStatic("setCustomKey", {std::string("tutorial"), true});
  crash_.CallStatic("setCustomKey", {std::string("map"), std::string("desert")});
  // Switching collection off is itself written, so of the nine calls just the exception at index 5
  // is missing from the file. That leaves eight lines: four keys, off, on, the message and the
  // last exception at index 7.
  crash_.CallStatic("setCrashlyticsCollectionEnabled", {false});
  crash_.CallStatic("logException", {std::string("std::runtime_error: lost while off")});
  crash_.CallStatic("setCrashlyticsCollectionEnabled", {true});
  crash_.CallStatic("logMessage", {std::string("back on")});
  crash_.CallStatic("logException", {std::string("std::runtime_error: boom")});

  EXPECT_EQ(CrashReportingPlugin::Records().size(), 9u);
  EXPECT_FALSE(CrashReportingPlugin::Records()[5].written);
  const auto lines = FileLines(CrashReportingPlugin::kFileName);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0]["arguments"], nlohmann::json::array({"level", 4}));
  EXPECT_EQ(lines[4], (nlohmann::json{{"call", "setCrashlyticsCollectionEnabled"}, {"arguments", {false}}}));
  EXPECT_EQ(lines[5]["call"], "setCrashlyticsCollectionEnabled");
  EXPECT_EQ(lines[7], (nlohmann::json{{"call", "logException"}, {"arguments", {"std::runtime_error: boom"}}}));
}

}  // namespace
}  // namespace Platform::Testing
