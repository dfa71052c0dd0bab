/*
 * Checks what the RemoteConfig facade and the RemoteConfigValues getters return at each stage of a
 * run: before readiness, ready but not fetched, after each fetch and after shutdown. A test writes
 * the remote file, starts the framework as far as it needs, fetches and then reads, so the order
 * of these steps decides the result. Cached skins and remembered handlers are static state that
 * lasts until RemoteConfig::Reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/foundation/remote/remote_config.h"
#include "game/foundation/remote/remote_config_values.h"
#include "tests/game/game_framework_fixture.h"

namespace GameTesting {
namespace {

using Game::RemoteConfig;
using Game::RemoteConfigValues;

class RemoteConfigTest : public GameFrameworkTest {};

TEST_F(RemoteConfigTest, BeforeReadinessEveryReadIsEmptyLogsOnceAndLeavesTheDefaults) {
  // Both values differ from the defaults expected below (5 against 2, False against true), so a
  // value read too early would show.
  WriteRemote(R"({"car_engine_upgrade_power": "5", "BoostsRefilsEnabled": "False"})");
  Velmora::Core::Initialize();
  ASSERT_TRUE(Velmora::Core::IsInitialized());
  // The plug-in's answer is still waiting in the main-thread queue.
  ASSERT_FALSE(RemoteConfig::IsReady());

  // Not ready gives a present but empty string; a ready service without the key gives nullopt, as
  // the next test shows.
  EXPECT_EQ(RemoteConfig::GetRemoteValue("car_engine_upgrade_power"), std::optional<std::string>(""));
  EXPECT_EQ(RemoteConfigValues::GetCarEngineUpgradePower(), 2);
  bool refills = true;
  RemoteConfig::GetRemoteValue("BoostsRefilsEnabled", refills);
  EXPECT_TRUE(refills);
  std::optional<std::string> text = "kept";
  RemoteConfig::GetRemoteValue("storeLink", text);
  EXPECT_EQ(text, "kept");

  // Two errors for this key: one from the direct read, one from the getter. Each read logs its
  // own.
  EXPECT_EQ(ErrorCount("##### GetRemoteValue NOT READY car_engine_upgrade_power"), 2u);
  EXPECT_EQ(ErrorCount("##### GetRemoteValue NOT READY BoostsRefilsEnabled"), 1u);
}

TEST_F(RemoteConfigTest, ReadyBeforeTheFirstFetchReadsEveryKeyAsAbsent) {
  WriteRemote(R"({"car_engine_upgrade_power": "5"})");
  StartUntilRemoteReady();
  ASSERT_TRUE(RemoteConfig::IsReady());

  EXPECT_EQ(RemoteConfig::GetRemoteValue("car_engine_upgrade_power"), std::nullopt);
  EXPECT_EQ(RemoteConfigValues::GetCarEngineUpgradePower(), 2);
  std::optional<std::string> text = "kept";
  RemoteConfig::GetRemoteValue("car_engine_upgrade_power", text);
  // Once ready, an absent key overwrites the optional with nullopt, while the numeric and bool
  // overloads leave their argument alone.
  EXPECT_EQ(text, std::nullopt);
  EXPECT_EQ(ErrorCount("##### GetRemoteValue NOT READY car_engine_upgrade_power"), 0u);

  Fetch();
  // The same getter returned 2 before the fetch, so it does not hold on to its first answer.
  EXPECT_EQ(RemoteConfigValues::GetCarEngineUpgradePower(), 5);
}

TEST_F(RemoteConfigTest, TypedReadsConvertInvariantTextAndKeepTheDefaultOtherwise) {
  WriteRemote(R"({"int_plain": "3", "int_spaced": " +7 ", "int_word": "abc", "int_real": "2.5", "empty": "",
                  "bool_upper": "TRUE", "bool_lower": "false", "bool_number": "1",
                  "real_plain": "2.5", "real_negative": "-0.25", "real_comma": "2,5"})");
  StartUntilRemoteReady();
  Fetch();

  struct IntCase {
    const char* key;
    std::int32_t expected;
  };
  // None of the texts contains 11, so 11 means the default survived. Outer spaces and a plus sign
  // are accepted (" +7 " gives 7), but "2.5" is refused rather than cut to 2.
  for (const IntCase& c : {IntCase{"int_plain", 3}, IntCase{"int_spaced", 7}, IntCase{"int_word", 11},
                           IntCase{"int_real", 11}, IntCase{"empty", 11}, IntCase{"absent", 11}}) {
    std::int32_t value = 11;
    RemoteConfig::GetRemoteValue(c.key, value);
    EXPECT_EQ(value, c.expected) << c.key;
  }
  struct BoolCase {
    const char* key;
    bool fallback;
    bool expected;
  };
  // Where text converts, the fallback is the opposite of the expected value. "1" is not a bool: it
  // would otherwise turn the false fallback into true.
  for (const BoolCase& c : {BoolCase{"bool_upper", false, true}, BoolCase{"bool_lower", true, false},
                            BoolCase{"bool_number", false, false}, BoolCase{"absent", true, true}}) {
    bool value = c.fallback;
    RemoteConfig::GetRemoteValue(c.key, value);
    EXPECT_EQ(value, c.expected) << c.key;
  }
  struct RealCase {
    const char* key;
    float expected;
  };
  // The comma is neither a decimal point nor skipped: "2,5" gives neither 2.5 nor 25 but keeps
  // 1.0.
  for (const RealCase& c : {RealCase{"real_plain", 2.5f}, RealCase{"real_negative", -0.25f},
                            RealCase{"real_comma", 1.0f}, RealCase{"absent", 1.0f}}) {
    float value = 1.0f;
    RemoteConfig::GetRemoteValue(c.key, value);
    EXPECT_FLOAT_EQ(value, c.expected) << c.key;
  }
  std::optional<std::string> kept = "kept";
  // A key present with empty text keeps the old string, unlike an absent key, which clears it to
  // nullopt.
  RemoteConfig::GetRemoteValue("empty", kept);
  EXPECT_EQ(kept, "kept");
}

TEST_F(RemoteConfigTest, UpgradePowersFollowEveryFetch) {
  WriteRemote(R"({"car_engine_upgrade_power": "abc", "car_bonus_upgrade_power": "4"})");
  StartUntilRemoteReady();
  Fetch();
  // "abc" does not convert, so the getter falls back to its default of 2.
  EXPECT_EQ(RemoteConfigValues::GetCarEngineUpgradePower(), 2);
  EXPECT_EQ(RemoteConfigValues::GetCarBonusUpgradePower(), 4);

  WriteRemote(R"({"car_engine_upgrade_power": "3"})");
  Fetch();
  EXPECT_EQ(RemoteConfigValues::GetCarEngineUpgradePower(), 3);
  // The second file lacks this key, and the value drops from 4 to 2: a fetch replaces the earlier
  // table instead of merging into it.
  EXPECT_EQ(RemoteConfigValues::GetCarBonusUpgradePower(), 2);
}

TEST_F(RemoteConfigTest, SkinsReadBeforeTheirFetchStayEmptyForTheProcess) {
  // The skins are JSON inside a JSON string, hence the escaped quotes.
  WriteRemote(R"({"skins_prices": "{\"Red\": {\"price\": 300, \"canBeUnlockedByAd\": true}}"})");
  StartUntilRemoteReady();
  // This first read fixes the skins for the process; the later fetch brings Red, but the facade
  // still returns the early result.
  auto early = RemoteConfig::GetSkinsValues();
  Fetch();
  auto later = RemoteConfig::GetSkinsValues();
  EXPECT_EQ(later, early);
  EXPECT_FALSE(later->ContainsKey("Red"));
}

TEST_F(RemoteConfigTest, SkinsReadAfterTheFetchHoldTheRemotePricesAndBrokenJsonHoldsNoSkin) {
  WriteRemote(R"({"skins_prices": "{\"Red\": {\"price\": 300, \"canBeUnlockedByAd\": true}}"})");
  StartUntilRemoteReady();
  Fetch();
  auto skins = RemoteConfig::GetSkinsValues();
  ASSERT_TRUE(skins->ContainsPropertyKey("Red/price"));
  // The price is a number in the JSON but is read back as text.
  EXPECT_EQ(skins->GetProperty("Red/price")->Value(), "300");

  // Drops the cached skins. Without it the last read would still return the first result, Red
  // included, and the broken text would never be tried.
  RemoteConfig::Reset();
  WriteRemote(R"({"skins_prices": "{\"Red\": "})");
  Fetch();
  EXPECT_FALSE(RemoteConfig::GetSkinsValues()->ContainsKey("Red"));
}

TEST_F(RemoteConfigTest, ReadySubscribersHearEveryLaterFetchUntilTheyLeave) {
  WriteRemote(R"({"a": "1"})");
  StartUntilRemoteReady();
  std::vector<std::string> heard;
  // Kept in a variable because the removal below needs the same handler. It uses at, so each file
  // fetched while it is subscribed must contain "a".
  RemoteConfig::ReadyHandler handler = [&](const RemoteConfig::Table& table) { heard.push_back(table.at("a")); };
  RemoteConfig::RemoteConfigReady += handler;

  Fetch();
  WriteRemote(R"({"a": "2"})");
  Fetch();
  RemoteConfig::RemoteConfigReady -= handler;
  // The file still says 2, so a handler that had not left would add a second "2".
  Fetch();

  EXPECT_EQ(heard, (std::vector<std::string>{"1", "2"}));
}

TEST_F(RemoteConfigTest, TheFacadeLetsGoOfTheServiceWhenTheFrameworkShutsDown) {
  StartUntilRemoteReady();
  ASSERT_NE(RemoteConfig::Service(), nullptr);
  Velmora::Core::ShutDown(true);
  EXPECT_EQ(RemoteConfig::Service(), nullptr);
  // With no service, IsReady throws instead of answering false.
  EXPECT_THROW(RemoteConfig::IsReady(), Engine::Exception);
  // Leaving without a service is harmless; joining without one is a programming error.
  RemoteConfig::ReadyHandler handler = [](const RemoteConfig::Table&) {};
  RemoteConfig::RemoteConfigReady -= handler;
  EXPECT_THROW(RemoteConfig::RemoteConfigReady += handler, Engine::Exception);
}

// A reader that leaves after the framework shut down (as the end of a run does) must still leave
// the service it joined, which may outlive the framework; and a second start must not take a
// removal meant for the first service.
TEST_F(RemoteConfigTest, AHandlerLeavesTheServiceItJoinedEvenAfterTheFrameworkShutDown) {
  WriteRemote(R"({"a": "1"})");
  StartUntilRemoteReady();
  // This shared pointer keeps the service alive past the shutdown, so its subscriber count can
  // still be read.
  std::shared_ptr<Velmora::Firebase::IFirebaseRemoteConfigService> first = RemoteService();
  // Counts are compared with this baseline, because the service may already have other
  // subscribers.
  const std::size_t before = first->RemoteConfigLoadingSucceeded().Count();
  int heard = 0;
  RemoteConfig::ReadyHandler handler = [&](const RemoteConfig::Table&) { ++heard; };
  RemoteConfig::RemoteConfigReady += handler;
  ASSERT_EQ(first->RemoteConfigLoadingSucceeded().Count(), before + 1);

  Velmora::Core::ShutDown(true);
  RemoteConfig::RemoteConfigReady -= handler;
  EXPECT_EQ(first->RemoteConfigLoadingSucceeded().Count(), before) << "the handler left the service it was added to";
  // Raised by hand with an empty table, since the framework is down; a handler still attached
  // would make heard 1.
  first->RemoteConfigLoadingSucceeded().Raise({});
  EXPECT_EQ(heard, 0);

  // Removing once more, or a handler never added, touches nothing.
  RemoteConfig::RemoteConfigReady -= handler;
  EXPECT_EQ(first->RemoteConfigLoadingSucceeded().Count(), before);
}

TEST_F(RemoteConfigTest, ANewProcessTakesEveryRememberedHandlerOffTheServiceThatOutlivedTheFramework) {
  StartUntilRemoteReady();
  std::shared_ptr<Velmora::Firebase::IFirebaseRemoteConfigService> service = RemoteService();
  const std::size_t before = service->RemoteConfigLoadingSucceeded().Count();
  // The lambda is not stored, so the test has nothing to pass to a removal; taking it off is left
  // to Reset.
  RemoteConfig::RemoteConfigReady += [](const RemoteConfig::Table&) {};
  Velmora::Core::ShutDown(true);
  // Called after the shutdown, so Reset must reach the service the handler joined, not ask the
  // framework for the current one.
  RemoteConfig::Reset();
  EXPECT_EQ(service->RemoteConfigLoadingSucceeded().Count(), before);
}

}  // namespace
}  // namespace GameTesting
