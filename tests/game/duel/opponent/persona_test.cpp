/*
 * Pins down the persona's static parts: the nickname hash, the flag index derived from it, and the
 * last nickname and change flag, which belong to the current run. A change to the hash or to the
 * modulo would give existing nicknames other flags.
 */
#include "game/duel/opponent/emoji_ai.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/world.h"

namespace {

using Game::Player::EmojiAi;

TEST(PersonaTest, TheNicknameHashIsStableAcrossRuns) {
  // FNV-1a, 32 bits: fixed values, so a nickname keeps its flag on every run and platform.
  EXPECT_EQ(EmojiAi::StableHash(""), 2166136261u);
  EXPECT_EQ(EmojiAi::StableHash("a"), 0xe40c292cu);
  EXPECT_EQ(EmojiAi::StableHash("Player_"), 0x44dd7bedu);
}

TEST(PersonaTest, TheFlagIndexTakesTheHashAsUnsignedBeforeTheModulo) {
  // "a" hashes above 2^31: read as a signed value its magnitude would give 6, not 5.
  EXPECT_EQ(EmojiAi::FlagIndexFor("a", 7), 5);
  EXPECT_EQ(EmojiAi::FlagIndexFor("Ace", 20), 4);
  EXPECT_EQ(EmojiAi::FlagIndexFor("Ace", 20), EmojiAi::FlagIndexFor(std::string("Ace"), 20));
  EXPECT_EQ(EmojiAi::FlagIndexFor("Ace", 0), 0) << "no flags to choose from";

  std::set<int> seen;
  // The spread is checked loosely: nine nicknames over 16 flags must reach at least four different
  // ones.
  for (const char* nickname : {"Ace", "Blaze", "Comet", "Drift", "Echo", "Flash", "Gear", "Hook", "Ignite"}) {
    const int index = EmojiAi::FlagIndexFor(nickname, 16);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 16);
    seen.insert(index);
  }
  EXPECT_GT(seen.size(), 3u) << "nicknames spread over the flags";
}

TEST(PersonaTest, TheLastNicknameIsKeptForOneRunOfTheGame) {
  Engine::World run;
  EXPECT_EQ(EmojiAi::lastNickname(), "");
  EXPECT_FALSE(EmojiAi::shouldChangeNickname());
  EmojiAi::lastNickname() = "Blaze";
  EmojiAi::shouldChangeNickname() = true;
  EXPECT_EQ(EmojiAi::lastNickname(), "Blaze");
  {
    // The values belong to the current world: the inner one hides those of the outer, which are
    // back once it is destroyed.
    Engine::World next;
    EXPECT_EQ(EmojiAi::lastNickname(), "") << "a new run starts without one";
  }
  EXPECT_EQ(EmojiAi::lastNickname(), "Blaze");
  EXPECT_TRUE(EmojiAi::shouldChangeNickname());
}

}  // namespace
