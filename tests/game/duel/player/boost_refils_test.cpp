/*
 * Checks the stock of boost refills: how its amount and usable flag are cached and saved in Prefs,
 * and how a remote switch can turn it off. The stock reads its saved values once and its switch
 * once, when the remote configuration becomes ready, so the tests write Prefs and remote values
 * before the point where they are read. It lives and ends with its world.
 */
#include "game/duel/player/boost_refils.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/storage/prefs.h"
#include "tests/game/game_framework_fixture.h"

namespace {

using Engine::Prefs;
using Game::Player::BoostRefils;

class BoostRefilsTest : public GameTesting::GameFrameworkTest {};

TEST_F(BoostRefilsTest, TheStockIsReadOnceSavedOnEveryChangeAndUsableOnceItHoldsRefills) {
  StartUntilRemoteReady();
  Fetch();
  Prefs::SetInt(BoostRefils::kAmountKey, 2);
  auto& refils = BoostRefils::Instance();
  EXPECT_EQ(&BoostRefils::Instance(), &refils);
  EXPECT_EQ(refils.Amount(), 2);
  EXPECT_FALSE(refils.CanUse()) << "the saved flag defaults to false";

  Prefs::SetInt(BoostRefils::kAmountKey, 9);
  EXPECT_EQ(refils.Amount(), 2) << "cached after the first read";

  // The sum starts from the cached 2, not from the 9 written to Prefs, and overwrites that value
  // with 5. Adding refills also sets the usable flag.
  refils.Add(3);
  EXPECT_EQ(refils.Amount(), 5);
  EXPECT_EQ(Prefs::GetInt(BoostRefils::kAmountKey), 5);
  EXPECT_TRUE(refils.CanUse());
  EXPECT_EQ(Prefs::GetInt(BoostRefils::kCanUseKey), 1);

  // The flag is cleared first, so the check can tell whether setting an amount of 0 would switch
  // it on again.
  refils.SetCanUse(false);
  refils.SetAmount(0);
  EXPECT_FALSE(refils.CanUse()) << "an empty stock does not make the refills usable";
  // The amount has no lower limit at zero: 0 - 1 is kept as -1, which does not make the stock
  // usable either.
  refils.Add(-1);
  EXPECT_EQ(refils.Amount(), -1);
  EXPECT_FALSE(refils.CanUse());
}

TEST_F(BoostRefilsTest, ANewRunStartsFromTheSavedValues) {
  StartUntilRemoteReady();
  Prefs::SetInt(BoostRefils::kAmountKey, 4);
  Prefs::SetInt(BoostRefils::kCanUseKey, 1);
  EXPECT_EQ(BoostRefils::Instance().Amount(), 4);
  EXPECT_TRUE(BoostRefils::Instance().CanUse());
}

// One remote value and the switch state it leads to; no value means that the key is absent from
// the configuration.
struct SwitchCase {
  const char* name;
  std::optional<std::string> remote;
  bool enabled;

  // Lets GoogleTest print the case by name in its messages instead of as raw bytes.
  friend void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }
};

class BoostRefilsSwitchTest : public BoostRefilsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(BoostRefilsSwitchTest, TheRemoteSwitchTurnsUsableRefillsOffAndAnythingButFalseKeepsThemOn) {
  const SwitchCase& c = GetParam();
  WriteRemote(c.remote ? R"({"BoostsRefilsEnabled": ")" + *c.remote + "\"}" : std::string("{}"));
  Velmora::Core::Initialize();
  // Made while the remote configuration is not ready: it reads the switch when it becomes so.
  auto& refils = BoostRefils::Instance();
  // The switch counts as on until the remote configuration has been read.
  EXPECT_TRUE(refils.isEnabled);
  ASSERT_TRUE(PumpUntil([this] { return RemoteService()->IsRemoteConfigInitialized(); }));
  Fetch();
  EXPECT_EQ(refils.isEnabled, c.enabled);

  refils.SetCanUse(true);
  refils.SetAmount(3);
  // CanUse needs both the saved flag and the switch, so a switched-off stock reports false while
  // its flag stays 1 in Prefs.
  EXPECT_EQ(refils.CanUse(), c.enabled);
  EXPECT_EQ(Prefs::GetInt(BoostRefils::kCanUseKey), 1) << "the saved flag is kept";

  // A later fetch does not reach a stock that has read its switch.
  WriteRemote(R"({"BoostsRefilsEnabled": "False"})");
  Fetch();
  EXPECT_EQ(refils.isEnabled, c.enabled);
}

// GoogleTest requires the generated names to be unique and made of letters, digits or underscores,
// so new cases need such names.
INSTANTIATE_TEST_SUITE_P(RemoteValues, BoostRefilsSwitchTest,
                         ::testing::Values(SwitchCase{"Absent", std::nullopt, true},
                                           SwitchCase{"LowerFalse", "false", false},
                                           SwitchCase{"UpperFalse", "False", false}, SwitchCase{"True", "True", true},
                                           SwitchCase{"Word", "nope", true}, SwitchCase{"Zero", "0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoostRefilsTest, AStockGoneWithItsWorldIsNotCalledByALaterFetch) {
  Velmora::Core::Initialize();
  {
    // The stock is made before the remote configuration is ready and destroyed while the core
    // lives on, so the readiness that follows must find no callback into it.
    Engine::World world;
    BoostRefils::Instance();
  }
  ASSERT_TRUE(PumpUntil([this] { return RemoteService()->IsRemoteConfigInitialized(); }));
  WriteRemote(R"({"BoostsRefilsEnabled": "False"})");
  Fetch();
  SUCCEED() << "the address sanitizer would report a call into the destroyed stock";
}

}  // namespace
