/*
 * Checks what a played car gives the player beyond its motion: engine sounds, dust with trails,
 * and the bonus road's distance label. The sound tests set the car's RPM, its boost flag and the
 * answers of a test match, step the world, and read the resulting pitch, volume or playing state
 * from the voice and the named sounds. Match events are raised directly, and the component reacts
 * to them before any frame is stepped. The dust and distance tests build their component on a bare
 * scene object and wire its effects, text and target by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/ui/text.h"
#include "game/duel/car/car_dust.h"
#include "game/duel/car/distance_counter.h"
#include "game/duel/car/engine_sounds.h"
#include "game/duel/car/match_view.h"
#include "game/duel/match/reward_info.h"
#include "game/foundation/sounds/sound_source.h"
#include "game/foundation/sounds/sound_source_item.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "tests/game/duel/car/car_test_support.h"

namespace {

using Game::Car::CarFacade;
using Game::Car::EngineSounds;

// The match as a car's feedback sees it, with answers the test sets; on the object above the car.
class MatchStandIn : public Engine::Behaviour, public Game::Car::IMatchView {
 public:
  bool IsCarReachedLine() const override { return reachedLine; }
  CarFacade* Winner() const override { return winner.Get(); }
  // Hands out the event by reference, so raising completed in a test reaches whoever subscribed
  // through the interface.
  Engine::Event<const Game::Car::RewardInfo&>& CompletedEvent() override { return completed; }

  bool reachedLine = false;
  // Empty until a test sets it, so Winner() gives null at first, even once the line is reached.
  Engine::Ref<CarFacade> winner;
  Engine::Event<const Game::Car::RewardInfo&> completed;
};

// A played car under the match, with the engine sound its slot carries and the game's sounds.
class EngineSoundsTest : public GameTesting::CarTest {
 protected:
  void SetUp() override {
    StartScene();
    Ground();
    auto& matchObject = Engine::SceneObject::Create("Match");
    match = &matchObject.AddComponent<MatchStandIn>();
    car = &Game::Content::AddCarSlot(matchObject, "Player Car", 2);
    // The pitch is left alone while a car has no model, so the slot must hold one before a test
    // can read anything from it. A fatal failure in SetUp also keeps the test body from running.
    ASSERT_NE(ChangeCar(*car, "Digger"), nullptr);
    sounds = car->GameObject().GetComponentInChildren<EngineSounds>();
    ASSERT_NE(sounds, nullptr);
    voice = sounds->GetComponent<SoundSourceItem>();
    car->Play();
  }

  // The result is dereferenced unchecked, so the name has to be one the controller can find.
  SoundSource& Named(const char* name) { return *SoundsController::Instance()->FindSource(name); }

  MatchStandIn* match = nullptr;
  CarFacade* car = nullptr;
  EngineSounds* sounds = nullptr;
  SoundSourceItem* voice = nullptr;
};

TEST_F(EngineSoundsTest, TheVoiceRunsFromCreationWithItsPitchFollowingTheRpm) {
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->Audio()->IsPlaying());
  EXPECT_TRUE(sounds->Enabled());
  // 6750 is three quarters of 9000, so the expected pitch is 1 + 0.75 * (3 - 1) = 2.5. A single
  // step must bring the pitch all the way to its new value.
  struct Case {
    int rpm;
    float pitch;
  };
  // Between the slot's minimum 1 and maximum 3 by the RPM's share of 9000.
  for (const Case c : {Case{0, 1.0f}, Case{4500, 2.0f}, Case{9000, 3.0f}, Case{6750, 2.5f}}) {
    car->engine = false;  // the test sets the RPM
    car->engineRPM = c.rpm;
    Steps(1);
    EXPECT_FLOAT_EQ(voice->Pitch(), c.pitch) << c.rpm;
  }
}

TEST_F(EngineSoundsTest, BoostingRaisesThePitchToItsMaximumAndPlaysTheBoostSoundUntilItEnds) {
  car->engine = false;
  // At 0 RPM the share alone would give a pitch of 1, so a reading of 3 can only come from the
  // boost.
  car->engineRPM = 0;
  car->isBoost = true;
  Steps(1);
  EXPECT_FLOAT_EQ(voice->Pitch(), 3.0f);
  EXPECT_TRUE(Named("Boost").IsPlayingAny());
  Steps(10);
  // Eleven steps have passed with the boost on, so a count of one shows that the sound starts with
  // the boost and not on each step.
  EXPECT_EQ(Named("Boost").Released().size(), 1u) << "started once, unless it stops";
  car->isBoost = false;
  Steps(1);
  EXPECT_FLOAT_EQ(voice->Pitch(), 1.0f);
  EXPECT_TRUE(Named("Boost").IsPlayingAny()) << "it fades out over half a second";
  Steps(30);
  EXPECT_FALSE(Named("Boost").IsPlayingAny());
}

TEST_F(EngineSoundsTest, AtTheFinishLineTheWinnerSoundsAtOneAndTheLoserAtAHalfWhateverTheRpm) {
  car->engine = false;
  car->engineRPM = 8000;
  // The winner is still empty here, so the car counts as a loser. By its RPM alone the pitch would
  // be 1 + 8000 / 9000 * 2, about 2.78, which neither constant matches.
  match->reachedLine = true;
  Steps(1);
  EXPECT_FLOAT_EQ(voice->Pitch(), EngineSounds::kLoserPitch);
  match->winner = car;
  Steps(1);
  EXPECT_FLOAT_EQ(voice->Pitch(), EngineSounds::kWinnerPitch);
  // Boosting takes precedence over the finish line's fixed pitch.
  car->isBoost = true;
  Steps(1);
  EXPECT_FLOAT_EQ(voice->Pitch(), 3.0f) << "a boosting winner roars";
}

TEST_F(EngineSoundsTest, EveryShiftPlaysTheGearSoundWhileTheComponentIsOn) {
  car->engineRPM = 8000;
  car->GearUp();
  EXPECT_TRUE(Named("GearShift").IsPlayingAny());
  // The first shift's sound has to end before the checks below, or it would still be playing and
  // hide whether a later shift started one.
  Steps(30);
  ASSERT_FALSE(Named("GearShift").IsPlayingAny());
  // An empty name means the shift stays silent; it is put back before the switched-off case so
  // that the name can't be the cause there.
  sounds->GearChangedSound.clear();
  car->engineRPM = 8000;
  car->GearUp();
  EXPECT_FALSE(Named("GearShift").IsPlayingAny()) << "no sound named";
  sounds->GearChangedSound = "GearShift";
  sounds->SetEnabled(false);
  car->GearUp();
  EXPECT_FALSE(Named("GearShift").IsPlayingAny()) << "switched off";
}

TEST_F(EngineSoundsTest, TheMatchsEndFadesTheVoiceOutAndTheNextFightBringsItBack) {
  // The boost sound is running when the match ends, so the end has to silence it as well as the
  // voice.
  car->isBoost = true;
  Steps(2);
  ASSERT_TRUE(Named("Boost").IsPlayingAny());
  match->completed.Raise(Game::Car::RewardInfo{});
  // The component switches itself off inside Raise, while the voice's fade goes on without it.
  EXPECT_FALSE(sounds->Enabled());
  EXPECT_TRUE(voice->Audio()->IsPlaying()) << "fading out over a second";
  // Twelve frames of 0.1 s make 1.2 s, just past the one-second fade.
  world_.StepFrames(12, 0.1);
  EXPECT_FALSE(voice->Audio()->IsPlaying());
  EXPECT_FALSE(Named("Boost").IsPlayingAny());
  EXPECT_EQ(voice->Transform().Parent(), &car->Transform()) << "a stopped voice stays with its car";

  // This event alone switches the component back on and restarts the voice; the test doesn't touch
  // either one directly.
  level->mapAndOpponentSelected.Raise();
  EXPECT_TRUE(sounds->Enabled());
  EXPECT_TRUE(voice->Audio()->IsPlaying());
  world_.StepFrames(12, 0.1);
  EXPECT_FLOAT_EQ(voice->Volume(), 1.0f) << "faded in to full over a second";
}

TEST_F(EngineSoundsTest, ACarWithoutAModelLeavesThePitchAlone) {
  car->engine = false;
  car->engineRPM = 9000;
  Steps(1);
  ASSERT_FLOAT_EQ(voice->Pitch(), 3.0f);
  // With the model gone, 0 RPM would pull the pitch down to 1 if it were still being worked out;
  // it has to stay at the 3 reached before.
  car->car.Reset();
  car->engineRPM = 0;
  Steps(1);
  EXPECT_FLOAT_EQ(voice->Pitch(), 3.0f);
}

class CarDustTest : public GameTesting::CarTest {};

TEST_F(CarDustTest, DustAndItsTrailsStartAndStopTogether) {
  StartScene();
  auto& object = Engine::SceneObject::Create("Dust");
  auto& dust = object.AddComponent<Game::Car::CarDust>();
  EXPECT_FALSE(dust.IsPlaying()) << "no effects";
  // Built switched off, so that the effects are created with their settings.
  object.SetActive(false);
  for (int i = 0; i < 2; ++i) {
    auto& child = Engine::SceneObject::Create("Puff " + std::to_string(i));
    child.Transform().SetParent(&object.Transform());
    auto& effect = child.AddComponent<Engine::ParticleSystem>();
    // Without this, switching the object on would start the effect by itself, and the check before
    // Play() would find the dust already playing.
    effect.main.playOnAwake = false;
    auto& trail = child.AddComponent<Engine::TrailRenderer>();
    trail.emitting = false;
    dust.dust.emplace_back(&effect);
    dust.trailRenderers.emplace_back(&trail);
  }
  object.SetActive(true);
  EXPECT_FALSE(dust.IsPlaying());
  dust.Play();
  EXPECT_TRUE(dust.IsPlaying());
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(dust.dust[i]->IsPlaying());
    EXPECT_TRUE(dust.trailRenderers[i]->emitting);
  }
  dust.Stop();
  EXPECT_FALSE(dust.IsPlaying());
  for (std::size_t i = 0; i < 2; ++i) EXPECT_FALSE(dust.trailRenderers[i]->emitting);
}

class DistanceCounterTest : public GameTesting::CarTest {};

TEST_F(DistanceCounterTest, TheBonusRoadsCounterFollowsItsTargetAndNeverCountsDown) {
  StartScene();
  auto& target = Engine::SceneObject::Create("Player Car");
  // The start at z = 10 is what the distances below are measured from. The label's x of 4 differs
  // from the target's 0, which shows whose x the counter keeps.
  target.Transform().SetPosition({0.0f, 0.5f, 10.0f});
  auto& label = Engine::SceneObject::Create("Distance");
  label.Transform().SetPosition({4.0f, 0.0f, 0.0f});
  auto& text = label.AddComponent<Engine::Text>();
  auto& counter = label.AddComponent<Game::Car::DistanceCounter>();
  counter.distanceText = &text;
  counter.target = &target.Transform();
  EXPECT_FALSE(label.ActiveSelf()) << "hidden until the bonus road starts it";

  counter.StartCounting();
  EXPECT_TRUE(label.ActiveSelf());
  EXPECT_EQ(text.GetText(), "0m");
  EXPECT_EQ(counter.startPos, glm::vec3(4.0f, 0.5f, 10.0f)) << "its side of the road, the target's height and place";

  struct Step {
    float z;
    const char* shown;
  };
  // From z = 10, 30.5 is 20.5 away and shows 20m, and 41.9 is 31.9 away and shows 31m, so
  // fractions are cut off and not rounded. 25 and -3 fall short of the best so far, and the text
  // stays as it was.
  for (const Step step : {Step{30.5f, "20m"}, Step{25.0f, "20m"}, Step{41.9f, "31m"}, Step{-3.0f, "31m"}}) {
    target.Transform().SetPosition({1.0f, 2.0f, step.z});
    Steps(1);
    EXPECT_EQ(text.GetText(), step.shown) << step.z;
    // The label follows the target's height and z even when the target moves back; only the shown
    // number holds its best value. Its own x is kept.
    EXPECT_EQ(label.Transform().Position(), glm::vec3(4.0f, 2.0f, step.z));
  }
  counter.StopCounting();
  EXPECT_FALSE(label.ActiveSelf());
  // Stopping clears the best distance as well as hiding the label.
  EXPECT_EQ(counter.bestDistance, 0.0f);
}

}  // namespace
