/*
 * Tests the interface's one-shot sounds and the shared set of generic sprites. The sound tests put
 * UiSounds beside an audio source and use silent clips of known length, so whether the source is
 * playing after a number of frames tells which clip is running. The sprite tests load the shipped
 * set first, then point the resources directory at a temporary folder to try missing and malformed
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/core/app_paths.h"
#include "game/foundation/widgets/generic_sprites.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/game/foundation/sounds/sounds_test_support.h"

namespace {

using Game::Level::UiSounds;
using SoundType = UiSounds::SoundType;

class UiSoundsTest : public GameTesting::FoundationTest {
 protected:
  UiSoundsTest() {
    auto& object = Engine::SceneObject::Create("UiSounds");
    audio = &object.AddComponent<Engine::AudioSource>();
    audio->playOnAwake = false;
    sounds = &object.AddComponent<UiSounds>();
  }

  Engine::AudioSource* audio = nullptr;
  UiSounds* sounds = nullptr;
};

TEST_F(UiSoundsTest, EachKindPlaysItsOwnClipOnceAndOtherValuesNothing) {
  struct Case {
    int type;
    std::shared_ptr<Engine::AudioClip> UiSounds::*clip;
  };
  // Each number is paired with the member that holds its clip; 5 and -1 lie outside the five kinds
  // and have none.
  const Case cases[] = {
      {0, &UiSounds::upgrade1}, {1, &UiSounds::upgrade2}, {2, &UiSounds::upgrade3},
      {3, &UiSounds::button},   {4, &UiSounds::coins},    {5, nullptr},
      {-1, nullptr},
  };
  world_.StepFrame(0.1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Only the clip under test is set, so a sound proves which clip played.
    for (auto member : {&UiSounds::upgrade1, &UiSounds::upgrade2, &UiSounds::upgrade3, &UiSounds::button,
                        &UiSounds::coins}) {
      sounds->*member = member == c.clip ? GameTesting::SilentClip("clip", 0.3) : nullptr;
    }
    sounds->Play(static_cast<SoundType>(c.type));
    EXPECT_EQ(audio->IsPlaying(), c.clip != nullptr);
    // Four frames make 0.4 s, longer than the 0.3 s clip, so a source still playing would mean a
    // loop. The wait also leaves silence for the next case.
    world_.StepFrames(4, 0.1);
    EXPECT_FALSE(audio->IsPlaying()) << "a one-shot";
  }
}

TEST_F(UiSoundsTest, OneShotsOverlapAndACallBeforeTheFirstFrameIsHeard) {
  sounds->coins = GameTesting::SilentClip("coins", 0.5);
  sounds->PlayCoins();
  EXPECT_TRUE(audio->IsPlaying()) << "not lost before the first frame";
  // The first clip runs from 0 to 0.5 s and the second from 0.3 to 0.8 s. At the check after 0.6
  // s, just the second can still be heard.
  world_.StepFrames(3, 0.1);
  sounds->PlayCoins();
  world_.StepFrames(3, 0.1);
  EXPECT_TRUE(audio->IsPlaying()) << "the second still plays after the first ended";
  EXPECT_EQ(UiSounds::Instance(), sounds);
}

// The set is kept for the run: each test's world starts without one.
class GenericSpritesTest : public GameTesting::FoundationTest {
 protected:
  // The resources directory is a setting of the whole program, so the override is removed even if
  // a test stops early.
  ~GenericSpritesTest() override { Engine::AppPaths::SetResourcesDirectory(std::nullopt); }
};

TEST_F(GenericSpritesTest, TheShippedSetHasItsFourSprites) {
  const GenericSprites* set = GenericSprites::Instance();
  ASSERT_NE(set, nullptr);
  for (const auto* sprite : {set->CoinsSprite().get(), set->ColorSkinSprite().get(), set->GemsSprite().get(),
                             set->BoostRefilSprite().get()}) {
    ASSERT_NE(sprite, nullptr);
    EXPECT_GT(sprite->rect.width, 0.0f);
  }
  EXPECT_EQ(GenericSprites::Instance(), set) << "kept for the process";
}

TEST_F(GenericSpritesTest, AMissingOrWrongAssetYieldsNothingAndIsTriedAgain) {
  Engine::AppPaths::SetResourcesDirectory(folder_.Path());
  EXPECT_EQ(GenericSprites::Instance(), nullptr);

  std::filesystem::create_directories(folder_.Path() / "Utils");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // Instance reads it.
  std::ofstream(folder_.Path() / "Utils" / "GenericSprites.json") << "[1, 2]";
  EXPECT_EQ(GenericSprites::Instance(), nullptr);
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "is not a sprite set"));

  std::ofstream(folder_.Path() / "Utils" / "GenericSprites.json") << R"({"coinsSprite": 3})";
  // A failed load is not remembered, so the mended file is picked up. Its top level is an object
  // and is accepted; the number in place of a sprite costs just that sprite.
  const GenericSprites* set = GenericSprites::Instance();
  ASSERT_NE(set, nullptr) << "the next use tries again";
  EXPECT_EQ(set->CoinsSprite(), nullptr);
}

}  // namespace
