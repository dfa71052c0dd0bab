/*
 * Tests the components that turn game events into sound: state changes, button clicks and trigger
 * contacts, plus the mixer that fades between two groups. The sound tests register a named sound,
 * raise the event and count the voices in use. Starting a voice shows at once, but a stopped one
 * is returned only when frames are stepped. The mixer tests read the exposed volumes while a fade
 * runs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_mixer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/button.h"
#include "game/foundation/controller/game_controller.h"
#include "game/foundation/controller/game_state_sound.h"
#include "game/foundation/sounds/button_sound.h"
#include "game/foundation/sounds/mixer_controller.h"
#include "game/foundation/sounds/physic_sound.h"
#include "game/foundation/sounds/sound.h"
#include "tests/game/foundation/sounds/sounds_test_support.h"

namespace {

using GameTesting::kSoundFrame;

class SoundComponentsTest : public GameTesting::SoundsTest {};

TEST_F(SoundComponentsTest, GameStateSoundPlaysThroughTheControllerAndStopsOnOtherStates) {
  auto& music = AddSound("Music", 10.0, 1.0f, true);
  auto& object = Engine::SceneObject::Create("Menu music");
  auto& stateSound = object.AddComponent<GameStateSound>();
  stateSound.sound = "Music";
  stateSound.validStates = {GameState::TAP_TO_PLAY};
  // Without this flag the test could not expect silence: it is what ties leaving the valid states
  // to stopping the sound.
  stateSound.StopOnInvalidState = true;
  auto& game = GameController::Instance();

  game.SetGameState(GameState::TAP_TO_PLAY);
  EXPECT_EQ(VoicesInUse(music), 1);
  game.SetGameState(GameState::GAMEPLAY);
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(VoicesInUse(music), 0);
}

TEST_F(SoundComponentsTest, ButtonSoundPlaysOnEveryClickAndSoundStopsAndPauses) {
  auto& click = AddSound("Click", 0.5);
  auto& object = Engine::SceneObject::Create("Play button");
  auto& button = object.AddComponent<Engine::Button>();
  object.AddComponent<ButtonSound>().name = "Click";
  button.Press();
  button.Press();
  EXPECT_EQ(VoicesInUse(click), 2);

  // Pause and stop are reached through the base type and act on the sound by its name, so both
  // overlapping voices are affected.
  Sound& sound = *object.GetComponent<ButtonSound>();
  sound.Pause();
  // Ten frames last twice as long as the half-second clip, so voices still in use here can only be
  // paused ones.
  world_.StepFrames(10, kSoundFrame);
  EXPECT_EQ(VoicesInUse(click), 2);
  sound.Stop();
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(VoicesInUse(click), 0);
}

TEST_F(SoundComponentsTest, PhysicSoundPlaysOnceWhileSomethingStaysAndStopsWhenItLeaves) {
  auto& burn = AddSound("TireBurn", 10.0, 1.0f, true);
  auto& zone = Engine::SceneObject::Create("Burn zone").AddComponent<PhysicSound>();
  zone.OnTriggerSound = "TireBurn";
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(VoicesInUse(burn), 0);

  // Stay is reported repeatedly while contact lasts. The zone remembers that it is playing, so
  // three reports start one voice; the exit clears that memory and lets the next stay play again.
  for (int step = 0; step < 3; ++step) zone.OnTriggerStay();
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(VoicesInUse(burn), 1) << "played the first time only";
  EXPECT_TRUE(zone.IsPlayingOnTrigger());

  zone.OnTriggerExit();
  world_.StepFrames(2, kSoundFrame);
  EXPECT_EQ(VoicesInUse(burn), 0);
  EXPECT_FALSE(zone.IsPlayingOnTrigger());

  zone.OnTriggerStay();
  EXPECT_EQ(VoicesInUse(burn), 1) << "a new entry plays again";
}

// The same, heard through a real trigger volume: a kinematic ball moved in and out of the zone.
TEST_F(SoundComponentsTest, PhysicSoundFollowsARealTriggerVolume) {
  auto& burn = AddSound("TireBurn", 10.0, 1.0f, true);
  auto& zoneObject = Engine::SceneObject::Create("Burn zone");
  zoneObject.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
  auto& zone = zoneObject.AddComponent<PhysicSound>();
  zone.OnTriggerSound = "TireBurn";
  auto& ball = Engine::SceneObject::Create("Ball");
  ball.AddComponent<Engine::SphereCollider>();
  // A kinematic body is moved by the test alone, so gravity cannot carry the ball in or out of the
  // zone.
  ball.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
  // The ball starts well outside the zone, so the first frames prove that silence is the state
  // without contact.
  ball.Transform().SetPosition({10.0f, 0.0f, 0.0f});
  world_.StepFrames(2, kSoundFrame);
  EXPECT_EQ(VoicesInUse(burn), 0);

  ball.Transform().SetPosition({0.0f, 0.0f, 0.0f});
  world_.StepFrames(3, kSoundFrame);
  EXPECT_EQ(VoicesInUse(burn), 1);
  EXPECT_TRUE(zone.IsPlayingOnTrigger());

  ball.Transform().SetPosition({10.0f, 0.0f, 0.0f});
  world_.StepFrames(3, kSoundFrame);
  EXPECT_EQ(VoicesInUse(burn), 0);
  EXPECT_FALSE(zone.IsPlayingOnTrigger());
}

class MixerControllerTest : public GameTesting::FoundationTest {
 protected:
  // Both groups start outside the fade range of -60 to -5, one at 0 and one at -80. Neither volume
  // can match an expected end value unless a fade has moved it.
  MixerControllerTest() {
    mixer = Engine::AudioMixer::FromJson("Main", nlohmann::json::parse(R"({
      "groups": [ { "name": "Master", "volume": 0 },
                  { "name": "Gameplay", "parent": "Master", "volume": 0, "exposed": "GamePlayVolume" },
                  { "name": "Garadge", "parent": "Master", "volume": -80, "exposed": "GaradgeVolume" } ] })"));
    controller = &Engine::SceneObject::Create("Mixer").AddComponent<MixerController>();
    controller->mixer = mixer;
    controller->VolumeDBMin = -60.0f;
    controller->VolumeDBMax = -5.0f;
  }

  // A name that is not exposed reads as 1000, far outside the volumes used here, so the comparison
  // fails with a clear number instead of dereferencing an empty optional.
  float Value(std::string_view name) const { return mixer->GetFloat(name).value_or(1000.0f); }

  std::shared_ptr<Engine::AudioMixer> mixer;
  MixerController* controller = nullptr;
};

// A one-second fade spans ten frames, so five frames give a value that is neither the start nor
// the end. The second case begins where the first one ended: gameplay climbs from -60 to -5 while
// the garage drops from -5 to -60.
TEST_F(MixerControllerTest, EachChannelFadesItsGroupUpAndTheOtherDownOverTheFade) {
  struct Case {
    MixerController::MixerChannel channel;
    float gameplay;
    float garadge;
  };
  const Case cases[] = {
      {MixerController::MixerChannel::GARADGE, -60.0f, -5.0f},
      {MixerController::MixerChannel::GAMEPLAY, -5.0f, -60.0f},
  };
  for (const auto& c : cases) {
    const float gameplayBefore = Value(MixerController::kGamePlayVolume);
    controller->SetMixerState(c.channel, 1.0f);
    world_.StepFrames(5, kSoundFrame);
    const float halfway = Value(MixerController::kGamePlayVolume);
    EXPECT_NE(halfway, gameplayBefore);
    EXPECT_NE(halfway, c.gameplay);
    world_.StepFrames(5, kSoundFrame);
    EXPECT_FLOAT_EQ(Value(MixerController::kGamePlayVolume), c.gameplay);
    EXPECT_FLOAT_EQ(Value(MixerController::kGaradgeVolume), c.garadge);
  }
  EXPECT_EQ(MixerController::Instance(), controller);
}

// The first fade is replaced after three of its ten frames, and the second needs five. The last
// ten frames run past the moment the first would have finished, so if it were still alive it would
// have pulled the garage back up to -5.
TEST_F(MixerControllerTest, ANewStateDropsTheFadesOfTheLastWhereTheyAre) {
  controller->SetMixerState(MixerController::MixerChannel::GARADGE, 1.0f);
  world_.StepFrames(3, kSoundFrame);
  controller->SetMixerState(MixerController::MixerChannel::GAMEPLAY, 0.5f);
  world_.StepFrames(5, kSoundFrame);
  EXPECT_FLOAT_EQ(Value(MixerController::kGamePlayVolume), -5.0f);
  EXPECT_FLOAT_EQ(Value(MixerController::kGaradgeVolume), -60.0f);
  world_.StepFrames(10, kSoundFrame);
  EXPECT_FLOAT_EQ(Value(MixerController::kGaradgeVolume), -60.0f) << "the garage fade no longer runs";
}

}  // namespace
