/*
 * Loads the game's own sound setup and checks it end to end: each listed name plays a loaded clip
 * through the gameplay group, clips end or loop as expected, and the mixer fades.
 * AddSoundsController has to run first, because the instances read later come from it.
 */
#include "game/content/sounds_content.h"

#include <gtest/gtest.h>

#include "game/foundation/sounds/mixer_controller.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

class SoundsContentTest : public GameTesting::FoundationTest {};

TEST_F(SoundsContentTest, TheGameplaySoundsPlayTheShippedClipsThroughTheGameplayMix) {
  auto& root = Engine::SceneObject::Create("Gameplay root");
  AddSoundsController(root);
  auto* controller = SoundsController::Instance();
  ASSERT_NE(controller, nullptr);
  for (const char* name : {"Click", "MetalCrash", "TireBurn", "RandomCrash"}) {
    SCOPED_TRACE(name);
    SoundSource* source = controller->Play(name);
    // A null source would mean the name is not registered; a source that is not playing would mean
    // its clip is absent.
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlayingAny()) << "its clip was loaded";
    ASSERT_TRUE(source->mixerGroup);
    EXPECT_EQ(source->mixerGroup->Name(), "Gameplay");
  }
  // The one loop ends only when stopped; the rest end with their short clips.
  world_.StepFrames(10, 0.1);
  EXPECT_FALSE(controller->FindSource("Click")->IsPlayingAny());
  EXPECT_FALSE(controller->FindSource("MetalCrash")->IsPlayingAny());
  EXPECT_TRUE(controller->FindSource("TireBurn")->IsPlayingAny());
  controller->Stop("TireBurn");
  world_.StepFrame(0.1);
  EXPECT_FALSE(controller->FindSource("TireBurn")->IsPlayingAny());

  auto* mixer = MixerController::Instance();
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(mixer->mixer);
  // The one-second fade gets exactly ten frames of 0.1 s to arrive.
  mixer->SetMixerState(MixerController::MixerChannel::GARADGE, 1.0f);
  world_.StepFrames(10, 0.1);
  EXPECT_FLOAT_EQ(*mixer->mixer->GetFloat(MixerController::kGaradgeVolume), mixer->VolumeDBMax);
  EXPECT_NE(Game::Level::UiSounds::Instance(), nullptr);
  // Counted last, so it covers loading, playing and fading together.
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 0);
}

}  // namespace
