/*
 * Sends events through the game's analytics classes and compares them with what the desktop
 * plug-in recorded and what the console logged. Tests that expect delivery call Core::Initialize
 * first, because Track throws without it. Events then travel from the sender to the plug-in, which
 * is flushed before its records are read back. The console switch is static and so shared between
 * tests, and the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/analytics/ads_analytics.h"
#include "game/foundation/analytics/event_sender.h"
#include "platform/desktop/analytics_plugin.h"
#include "tests/game/game_framework_fixture.h"

namespace GameTesting {
namespace {

using Game::Analytics::AdsAnalytics;
using Game::Analytics::EventSender;

// The event names the analytics plug-in received, in order.
std::vector<std::string> SentEvents() {
  Platform::AnalyticsPlugin::Flush();
  std::vector<std::string> names;
  for (const auto& record : Platform::AnalyticsPlugin::Records()) {
    // Other recorded calls are skipped. A logEvent without a text first argument throws here,
    // which fails the test rather than shortening the list.
    if (record.call == "logEvent") names.push_back(std::get<std::string>(record.arguments.at(0)));
  }
  return names;
}

class AnalyticsTest : public GameFrameworkTest {
 protected:
  // Reset on both sides, so neither an earlier test's setting nor one left on by a failed
  // assertion carries over.
  AnalyticsTest() { EventSender::logEvents = false; }
  ~AnalyticsTest() override { EventSender::logEvents = false; }
};

TEST_F(AnalyticsTest, RewardedVideoEventsAreNamedByKindAndPhase) {
  struct Case {
    VideoAdEnum kind;
    const char* started;
    const char* completed;
  };
  const Case cases[] = {
      {VideoAdEnum::TryCar, "rewarded_started_unlock_car", "rewarded_completed_unlock_car"},
      {VideoAdEnum::UpgradeEngine, "rewarded_started_engine", "rewarded_completed_engine"},
      {VideoAdEnum::UpgradeBoost, "rewarded_started_boost", "rewarded_completed_boost"},
      {VideoAdEnum::UpgradeBonus, "rewarded_started_bonus", "rewarded_completed_bonus"},
      {VideoAdEnum::RewardMultiplier, "rewarded_started_continue", "rewarded_completed_continue"},
      {VideoAdEnum::BuySkin, "rewarded_started_buy_skin", "rewarded_completed_buy_skin"},
      {VideoAdEnum::InstantBoost, "rewarded_started_instant_boost", "rewarded_completed_instant_boost"},
  };
  Velmora::Core::Initialize();
  ASSERT_TRUE(Velmora::Core::IsInitialized());
  std::vector<std::string> expected;
  // Seven kinds give fourteen names in started, completed order, and the truck makes fifteen.
  // Comparing whole lists also catches extra, missing or reordered events.
  for (const Case& c : cases) {
    AdsAnalytics::SendRewardedVideoStartedEvent(c.kind);
    AdsAnalytics::SendRewardedVideoCompletedEvent(c.kind);
    expected.push_back(c.started);
    expected.push_back(c.completed);
  }
  AdsAnalytics::SendNewCarUnlockedEvent("Truck");
  expected.push_back("new_car_unlocked_Truck");

  EXPECT_EQ(SentEvents(), expected);
}

TEST_F(AnalyticsTest, AKindOutsideTheTableSendsNothingAndSaysSo) {
  Velmora::Core::Initialize();
  AdsAnalytics::SendRewardedVideoStartedEvent(static_cast<VideoAdEnum>(42));
  EXPECT_TRUE(SentEvents().empty());
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "Rewarded video of unknown kind 42 started"));
}

TEST_F(AnalyticsTest, PropertiesReachThePlugInAndTheConsoleOnlyWhenAskedFor) {
  Velmora::Core::Initialize();
  const EventSender::Properties properties = {{"level", std::int32_t{3}}, {"won", true}, {"map", std::string("dunes")}};
  EventSender::Track("level_complete", properties);
  EXPECT_FALSE(logs_.Contains(Engine::LogKind::Info, "level_complete "));

  EventSender::logEvents = true;
  EventSender::Track("level_complete", properties);
  // The event name and a space come first, then one name=value line per property, with true
  // written as True.
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "level_complete level=3\nwon=True\nmap=dunes\n"));

  Platform::AnalyticsPlugin::Flush();
  std::size_t withParameters = 0;
  for (const auto& record : Platform::AnalyticsPlugin::Records()) {
    // Both Track calls must arrive, with the console switch off and on, hence two matches below.
    // std::get throws if a value changed its type on the way.
    if (record.call != "logEvent" || record.parameters.size() != 3) continue;
    ++withParameters;
    EXPECT_EQ(std::get<std::int32_t>(record.parameters[0].second), 3);
    EXPECT_EQ(std::get<bool>(record.parameters[1].second), true);
  }
  EXPECT_EQ(withParameters, 2u);
}

TEST_F(AnalyticsTest, SendingBeforeTheFrameworkStartedIsAProgrammingError) {
  EXPECT_THROW(EventSender::Track("too_early"), Engine::Exception);
}

}  // namespace
}  // namespace GameTesting
