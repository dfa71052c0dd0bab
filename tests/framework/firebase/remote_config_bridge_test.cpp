/*
 * Exercises the remote config bridge directly, with no call to Core::Initialize, so its flags,
 * table and events can be judged apart from the handler. The fixture subscribes to the three
 * events and turns them into counters, a copy of the last raised table and the id of the raising
 * thread. A typical test initializes the bridge, pumps until the plug-in has answered, writes the
 * remote content, then fetches and pumps again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "framework/firebase/android_firebase_remote_config.h"
#include "tests/framework/firebase/firebase_test_support.h"

namespace Velmora::Testing {
namespace {

using Firebase::AndroidFirebaseRemoteConfig;
using Firebase::RemoteConfigTable;

// The bridge on its own against the desktop plug-in, counting what it raised.
class RemoteConfigBridgeTest : public FirebaseStartupTest {
 protected:
  RemoteConfigBridgeTest() {
    bridge_.FirebaseRemoteConfigInitializedSuccessful() += [this] { ++initialized_; };
    bridge_.RemoteConfigLoadingSucceeded() += [this](const RemoteConfigTable& table) {
      ++succeeded_;
      lastRaised_ = table;
      raisedOn_ = std::this_thread::get_id();
    };
    bridge_.RemoteConfigLoadingFailed() += [this] { ++failed_; };
  }

  void InitializeBridge() {
    bridge_.Initialize();
    ASSERT_TRUE(PumpUntil([this] { return bridge_.IsRemoteConfigInitialized(); }));
  }
  bool FetchAndWait() {
    // Both outcomes are summed so that a failure ends the wait too; a true result means only that
    // an answer came, not which one. The snapshot precedes the fetch because a failure can be
    // raised inside the call.
    const int before = succeeded_ + failed_;
    bridge_.FetchRemoteConfig();
    return PumpUntil([&] { return succeeded_ + failed_ > before; });
  }

  AndroidFirebaseRemoteConfig bridge_;
  int initialized_ = 0;
  int succeeded_ = 0;
  int failed_ = 0;
  RemoteConfigTable lastRaised_;
  std::thread::id raisedOn_;
};

TEST_F(RemoteConfigBridgeTest, FlagsFollowThePluginsAnswerNotTheCall) {
  bridge_.Initialize();
  EXPECT_FALSE(bridge_.IsInitialized());
  EXPECT_FALSE(bridge_.IsRemoteConfigInitialized());
  ASSERT_TRUE(PumpUntil([this] { return initialized_ == 1; }));
  EXPECT_TRUE(bridge_.IsInitialized());
  EXPECT_TRUE(bridge_.IsRemoteConfigInitialized());

  bridge_.Initialize();  // after the answer: nothing
  Settle();
  EXPECT_EQ(initialized_, 1);

  bridge_.Deinitialize();
  EXPECT_FALSE(bridge_.IsInitialized());
  EXPECT_FALSE(bridge_.IsRemoteConfigInitialized());
}

TEST_F(RemoteConfigBridgeTest, RefetchesRefillTheSameTableAndAFailureKeepsTheLastOne) {
  InitializeBridge();
  // Taken by reference before any fetch, so a bridge that swapped in a new table object would
  // leave the comparisons below reading the old one.
  const RemoteConfigTable& held = bridge_.RemoteConfig();

  WriteRemote(R"({"a": "1", "b": "2"})");
  ASSERT_TRUE(FetchAndWait());
  EXPECT_EQ(held, (RemoteConfigTable{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(lastRaised_, held);
  EXPECT_EQ(raisedOn_, std::this_thread::get_id());

  WriteRemote(R"({"c": "3"})");
  ASSERT_TRUE(FetchAndWait());
  EXPECT_EQ(held, (RemoteConfigTable{{"c", "3"}}));

  WriteRemote("not json");
  ASSERT_TRUE(FetchAndWait());
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(held, (RemoteConfigTable{{"c", "3"}}));
  EXPECT_TRUE(bridge_.IsRemoteConfigLoaded());
}

TEST_F(RemoteConfigBridgeTest, AnEmptyFetchSucceedsWithAnEmptyTableAndIsNotLoaded) {
  InitializeBridge();
  WriteRemote("{}");
  ASSERT_TRUE(FetchAndWait());
  EXPECT_EQ(succeeded_, 1);
  EXPECT_TRUE(lastRaised_.empty());
  // Loaded depends on the table having entries, not on a fetch having succeeded.
  EXPECT_FALSE(bridge_.IsRemoteConfigLoaded());
}

TEST_F(RemoteConfigBridgeTest, AFetchBeforeInitializeFailsInsteadOfHanging) {
  bridge_.FetchRemoteConfig();
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(succeeded_, 0);
}

TEST_F(RemoteConfigBridgeTest, AnAnswerAfterDeinitializeReachesNobody) {
  InitializeBridge();
  WriteRemote(R"({"a": "1"})");
  bridge_.FetchRemoteConfig();
  bridge_.Deinitialize();
  // The plug-in's pending work goes first and the engine's queue second, so an answer posted by
  // the flush is still delivered before the counters are read.
  Platform::FlushDesktopPlugins();
  Engine::DrainMainThreadQueue();
  EXPECT_EQ(succeeded_, 0);
  EXPECT_FALSE(bridge_.IsRemoteConfigLoaded());
}

}  // namespace
}  // namespace Velmora::Testing
