/*
 * Drives the desktop remote-config plugin by method name, as a caller across the bridge would, and
 * checks what its listener hears, what its entry list holds and what reaches the log. A test
 * points the source setting at a file under the data folder or at a local HTTP peer, calls
 * initialize, then fetch, and reads the entries back. Callbacks gather in heard_, and the helpers
 * wait by watching that list grow. The source may change between fetches without a new initialize,
 * so one test can run through a table of bad sources.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/desktop/remote_config_plugin.h"
#include "tests/peers/http_peer.h"
#include "tests/platform/plugin_test_support.h"

namespace Platform::Testing {
namespace {

class RemoteConfigPluginTest : public PluginTest {
 protected:
  RemoteConfigPluginTest()
      : listener_(RecordingListener(RemoteConfigPlugin::kListenerInterface,
                                    {"InitializeSucceeded", "FetchSucceeded", "FetchFailed"})),
        plugin_(NativeClass::Get(RemoteConfigPlugin::kClassName).CallStaticObject("getInstance")) {
    plugin_->Call("setEngineProxyListener", {listener_});
  }

  // The name of the next callback heard.
  std::string Await() {
    // The count is taken here, so a callback heard earlier does not answer this wait: with two
    // heard already, it waits for a third and returns heard_[2]. Initialize gets here after its
    // call and so relies on the callback coming from the pump, not from inside the call.
    const auto before = heard_.size();
    EXPECT_TRUE(PumpUntil([&] { return heard_.size() > before; }));
    return heard_.size() > before ? heard_[before].callback : std::string("(none)");
  }

  std::string Initialize() {
    plugin_->Call("initialize", {std::int64_t{3600}});
    return Await();
  }

  std::string Fetch() {
    // Counted before the call, unlike in Await, so a callback raised inside fetch itself is also
    // found.
    const auto before = heard_.size();
    plugin_->Call("fetch");
    EXPECT_TRUE(PumpUntil([&] { return heard_.size() > before; }));
    return heard_.size() > before ? heard_[before].callback : std::string("(none)");
  }

  // What a reader gets through the entry list, as the bridge walks it.
  std::map<std::string, std::string> Entries() {
    // Copies the list into a map, so comparisons do not depend on the order of the list. If a key
    // came twice, the later entry would replace the earlier one here.
    auto list = NativeCast<NativeObjectPtr>(plugin_->Call("getConfigEntries"), "entries");
    std::map<std::string, std::string> entries;
    const auto size = NativeCast<std::int32_t>(list->Call("size"), "size");
    for (std::int32_t i = 0; i < size; ++i) {
      auto entry = NativeCast<NativeObjectPtr>(list->Call("get", {i}), "entry");
      entries[NativeCast<std::string>(entry->Get("key"), "key")] = NativeCast<std::string>(entry->Get("value"), "value");
    }
    return entries;
  }

  NativeListenerPtr listener_;
  NativeObjectPtr plugin_;
};

TEST_F(RemoteConfigPluginTest, FetchesAFileAgainOnEveryFetch) {
  DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, "remote.json");
  EXPECT_EQ(Initialize(), "InitializeSucceeded");

  // Initialize has already succeeded without this file; the fetch is what reads it. The values
  // cover a string, whose escapes are resolved, a number and a boolean: 12 comes back as the text
  // "12" and true as "true".
  WriteFile(DataPath() / "remote.json", R"({"CORE_CONFIG_DIFF": "{\"a\":1}", "level_count": 12, "flag": true})");
  EXPECT_EQ(Fetch(), "FetchSucceeded");
  EXPECT_EQ(Entries(), (std::map<std::string, std::string>{
                           {"CORE_CONFIG_DIFF", R"({"a":1})"}, {"flag", "true"}, {"level_count", "12"}}));

  // The second answer replaces the first as a whole: level_count changes from 12 to 13, and the
  // two keys it lacks are gone from the list.
  WriteFile(DataPath() / "remote.json", R"({"level_count": "13"})");
  EXPECT_EQ(Fetch(), "FetchSucceeded");
  EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"level_count", "13"}}));
}

TEST_F(RemoteConfigPluginTest, ABadSourceFailsAndKeepsTheLastGoodEntries) {
  DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, "remote.json");
  Initialize();
  WriteFile(DataPath() / "remote.json", R"({"kept": "yes"})");
  ASSERT_EQ(Fetch(), "FetchSucceeded");

  const struct {
    const char* what;
    const char* source;  // written to remote.json unless null
    const char* content;
  } cases[] = {
      {"missing file", "absent.json", nullptr},
      {"not JSON", "remote.json", "{ kept: "},
      {"not an object", "remote.json", R"(["kept"])"},
      {"a folder", ".", nullptr},
  };
  for (const auto& c : cases) {
    DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, c.source);
    // A null content leaves the disk as it is: absent.json stays missing and "." names a folder.
    // The other cases overwrite the good remote.json, so the kept entry must come from what the
    // plugin holds.
    if (c.content != nullptr) WriteFile(DataPath() / c.source, c.content);
    EXPECT_EQ(Fetch(), "FetchFailed") << c.what;
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"kept", "yes"}})) << c.what;
  }
}

// Each failure says why in the log, and the last good entries stay. A value nested too deeply would
// overflow the stack when written out; an answer too large would fill memory.
TEST_F(RemoteConfigPluginTest, AHostileAnswerFailsTheFetchWithItsReasonAndKeepsTheLastGoodEntries) {
  // The brackets balance, so this is well-formed JSON and it is the depth that gets refused:
  // 100000 arrays inside one object, against a limit of 512.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The string value alone fills the limit, and the 11 characters around it push the answer over:
  // 4194304 + 11 = 4194315 bytes.
  const std::string large = R"({"big": ")" + std::string(RemoteConfigPlugin::kMaxAnswerBytes, 'x') + R"("})";
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/deep", TestPeers::HttpReply::Json(R"({"CORE_CONFIG_DIFF": )" + deep + "}"));
  peer.Reply("GET", "/large", TestPeers::HttpReply::Json(large));
  // Without an announced length the size cannot be judged up front; the limit has to hold while
  // the body comes in.
  auto unannounced = TestPeers::HttpReply::Json(large);
  unannounced.withoutLength = true;
  peer.Reply("GET", "/large-unannounced", unannounced);
  DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, "remote.json");
  Initialize();
  WriteFile(DataPath() / "remote.json", R"({"kept": "yes"})");
  ASSERT_EQ(Fetch(), "FetchSucceeded");

  const struct {
    const char* what;
    std::string source;
    std::string content;  // written to deep.json or large.json when not empty
    const char* says;
  } cases[] = {
      {"a deep file", "deep.json", R"({"CORE_CONFIG_DIFF": )" + deep + "}", "nested deeper than 512 levels"},
      {"a deep answer", peer.Url("/deep"), "", "nested deeper than 512 levels"},
      {"a large file", "large.json", large, "larger than the limit of 4194304 bytes"},
      {"a large answer", peer.Url("/large"), "", "TooLarge: the answer is larger than the limit of 4194304 bytes"},
      {"a large answer without a length", peer.Url("/large-unannounced"), "",
       "TooLarge: the answer is larger than the limit of 4194304 bytes"},
  };
  for (const auto& c : cases) {
    DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, c.source);
    if (!c.content.empty()) WriteFile(DataPath() / c.source, c.content);
    EXPECT_EQ(Fetch(), "FetchFailed") << c.what;
    EXPECT_TRUE(LoggedContaining(c.says)) << c.what;
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"kept", "yes"}})) << c.what;
  }
}

TEST_F(RemoteConfigPluginTest, AFailedWebFetchLogsItsCause) {
  // No reply is scripted on this peer: the client refuses its certificate, so the fetch ends
  // before a request is answered.
  TestPeers::HttpPeer secure(TestPeers::HttpPeer::Scheme::Https);
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/to-ftp", TestPeers::HttpReply::Redirect("ftp://127.0.0.1/config"));
  peer.Reply("GET", "/loop", TestPeers::HttpReply::Redirect("/loop"));
  Initialize();
  const struct {
    std::string source;
    const char* says;
  } cases[] = {
      {secure.Url("/config"), "ConnectionFailed: SSL certificate problem"},
      {peer.Url("/to-ftp"), "BadUrl: Protocol \"ftp\""},
      {peer.Url("/loop"), "Maximum (10) redirects followed"},
  };
  for (const auto& c : cases) {
    DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, c.source);
    EXPECT_EQ(Fetch(), "FetchFailed") << c.source;
    EXPECT_TRUE(LoggedContaining(c.says)) << c.source;
  }
}

// Zero would mean no time limit: a server that never answers would hold the fetch for good.
TEST_F(RemoteConfigPluginTest, ATimeOutOfZeroOrBelowIsTheDefault) {
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/config", TestPeers::HttpReply::Json(R"({"a": "1"})"));
  DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, peer.Url("/config"));
  Initialize();
  for (const double seconds : {0.0, -5.0}) {
    DesktopSettings::SetForTests(RemoteConfigPlugin::kTimeoutSetting, seconds);
    EXPECT_EQ(Fetch(), "FetchSucceeded") << seconds;
    EXPECT_TRUE(LoggedContaining("is no time-out; using 10 seconds")) << seconds;
  }
}

TEST_F(RemoteConfigPluginTest, FetchBeforeInitializeStillAnswers) {
  EXPECT_EQ(Fetch(), "FetchFailed");
}

TEST_F(RemoteConfigPluginTest, FetchesFromAWebAddressEveryTime) {
  TestPeers::HttpPeer peer;
  // The peer gives these answers in turn. The second fetch must bring the second one, and two
  // recorded requests show that no earlier answer was reused.
  peer.ReplySequence("GET", "/config", {TestPeers::HttpReply::Json(R"({"a": "1"})"),
                                        TestPeers::HttpReply::Json(R"({"a": "2", "b": "3"})")});
  DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, peer.Url("/config"));
  Initialize();

  EXPECT_EQ(Fetch(), "FetchSucceeded");
  EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"a", "1"}}));
  EXPECT_EQ(Fetch(), "FetchSucceeded");
  EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"a", "2"}, {"b", "3"}}));
  EXPECT_EQ(peer.RequestsTo("/config").size(), 2u);
}

TEST_F(RemoteConfigPluginTest, AnUnhealthyServerFailsTheFetch) {
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/good", TestPeers::HttpReply::Json(R"({"kept": "yes"})"));
  peer.Reply("GET", "/error", TestPeers::HttpReply::Status(500));
  peer.Reply("GET", "/garbage", TestPeers::HttpReply::Text("<html>"));
  peer.Reply("GET", "/dropped", TestPeers::HttpReply::Dropped());
  // A good answer that comes too late: 30 seconds of delay against the 0.2-second time-out set
  // below, so time and not content fails it.
  auto slow = TestPeers::HttpReply::Json(R"({"late": "yes"})");
  slow.delay = std::chrono::seconds(30);
  peer.Reply("GET", "/slow", slow);
  DesktopSettings::SetForTests(RemoteConfigPlugin::kTimeoutSetting, 0.2);
  Initialize();
  DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, peer.Url("/good"));
  ASSERT_EQ(Fetch(), "FetchSucceeded");

  // "/garbage" arrives as a normal reply but is no JSON, and "/unscripted" has no reply set up on
  // the peer. The entry from "/good" must outlive the whole row of failures.
  for (const char* path : {"/error", "/garbage", "/dropped", "/slow", "/unscripted"}) {
    DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, peer.Url(path));
    EXPECT_EQ(Fetch(), "FetchFailed") << path;
    EXPECT_EQ(Entries(), (std::map<std::string, std::string>{{"kept", "yes"}})) << path;
  }
}

TEST_F(RemoteConfigPluginTest, AnAddressQueryNeverReachesTheLog) {
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/config", TestPeers::HttpReply::Status(403));
  DesktopSettings::SetForTests(RemoteConfigPlugin::kSourceSetting, peer.Url("/config?key=s3cr3t"));
  Initialize();
  EXPECT_EQ(Fetch(), "FetchFailed");
  // Shows that the failure was logged, so the check below does not pass merely because the log is
  // empty.
  EXPECT_TRUE(LoggedContaining("status 403"));
  EXPECT_FALSE(LoggedContaining("s3cr3t"));
}

TEST_F(RemoteConfigPluginTest, EntryListIndexOutOfRangeIsRefused) {
  // No fetch has run, so the list is empty and index 0 is already one past the end.
  auto list = NativeCast<NativeObjectPtr>(plugin_->Call("getConfigEntries"), "entries");
  EXPECT_EQ(NativeCast<std::int32_t>(list->Call("size"), "size"), 0);
  EXPECT_THROW(list->Call("get", {std::int32_t{0}}), NativeCallError);
}

}  // namespace
}  // namespace Platform::Testing
