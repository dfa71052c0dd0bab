/*
 * Exercises the controller that plays sounds by name, from the pool of voices under each source to
 * ambient tracks and the global mute. A play request resolves a name to a source, which takes a
 * free voice or clones one; ended or stopped voices go back on a later frame and may start
 * follow-up sounds. Names are gathered on first use, so tests add every sound before the first
 * play. Frames last a tenth of a second, which makes a half-second clip five frames long.
 */
#include "game/foundation/sounds/sounds_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/random.h"
#include "engine/scene/scene_functions.h"
#include "tests/game/foundation/sounds/sounds_test_support.h"

namespace {

using GameTesting::kSoundFrame;

class SoundsControllerTest : public GameTesting::SoundsTest {};

// A missing name is an ordinary case for these calls: play gives null, the others do nothing, and
// no log entry is written.
TEST_F(SoundsControllerTest, EmptyOrUnknownNamesPlayAndStopNothingQuietly) {
  auto& hit = AddSound("Hit", 0.5);
  EXPECT_EQ(controller->Play(""), nullptr);
  EXPECT_EQ(controller->Play("Nope"), nullptr);
  controller->Stop("Nope", 0.5f);
  controller->Pause("");
  controller->UnPause("Nope");
  EXPECT_EQ(VoicesInUse(hit), 0);
  EXPECT_TRUE(logs_.Entries().empty());
}

TEST_F(SoundsControllerTest, TheSameSoundTwiceOverlapsOnTwoVoicesThatReturnWhenTheClipEnds) {
  auto& hit = AddSound("Hit", 0.5);
  EXPECT_EQ(controller->Play("Hit"), &hit);
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(controller->Play("Hit"), &hit);
  ASSERT_EQ(VoicesInUse(hit), 2);
  auto voices = Voices(hit);
  EXPECT_NE(voices[0], voices[1]) << "the second request clones a voice";
  EXPECT_TRUE(voices[0]->Audio()->IsPlaying());
  EXPECT_TRUE(voices[1]->Audio()->IsPlaying());

  // The first ends after five frames and is noticed on the next one; the second a frame later.
  world_.StepFrames(5, kSoundFrame);
  EXPECT_EQ(VoicesInUse(hit), 1);
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(VoicesInUse(hit), 0);
  EXPECT_FALSE(voices[0]->GameObject().ActiveSelf()) << "a returned voice waits deactivated";

  controller->Play("Hit");
  // The voice that came back last is the first to be handed out again: voices[0] returned one
  // frame before voices[1].
  EXPECT_EQ(Voices(hit)[0], voices[1]) << "a returned voice is reused before anything is cloned";
  EXPECT_EQ(hit.GameObject().GetComponentsInChildren<SoundSourceItem>(true).size(), 2u);
}

TEST_F(SoundsControllerTest, CheckOthersRefusesASoundThatPlaysButNotARandomGroup) {
  auto& hit = AddSound("Hit", 0.5);
  // A group maps one name to several sounds, and playing the group's name picks one of them.
  controller->randomSounds = {{"Crash", {"Hit"}}};
  controller->Play("Hit");
  EXPECT_EQ(controller->Play("Hit", 0.0f, true), nullptr);
  EXPECT_EQ(VoicesInUse(hit), 1);
  EXPECT_EQ(controller->Play("Crash", 0.0f, true), &hit) << "the check is not passed on to the group's pick";
  EXPECT_EQ(VoicesInUse(hit), 2);
}

TEST_F(SoundsControllerTest, RandomGroupsPickTheirNamesUniformlyAndAnEmptyGroupPlaysNothing) {
  auto& a = AddSound("A", 0.5);
  auto& b = AddSound("B", 0.5);
  // The name Pick appears twice on purpose. If the second entry were ever used, its unknown sound
  // would give null and fail the loop.
  controller->randomSounds = {{"Empty", {}}, {"Pick", {"A", "B"}}, {"Pick", {"Nope"}}};
  // A fixed seed makes the picks repeatable. About 100 of the 200 are expected for each sound, so
  // the limit of 60 leaves wide room for chance.
  Engine::Random::InitState(7);
  int picks[2] = {0, 0};
  for (int i = 0; i < 200; ++i) {
    SoundSource* played = controller->PlayRandom("Pick");
    ASSERT_TRUE(played == &a || played == &b) << "the first group of a name is the one used";
    ++picks[played == &a ? 0 : 1];
  }
  EXPECT_GT(picks[0], 60);
  EXPECT_GT(picks[1], 60);
  EXPECT_EQ(controller->Play("Empty"), nullptr);
  EXPECT_EQ(controller->PlayRandom("Nope"), nullptr);
}

// A clip that ends needs five frames to play and a sixth to be noticed, while a stop is noticed on
// the very next frame. Both follow-up sounds start together, and they last five seconds, so they
// are still in use when the count is repeated.
TEST_F(SoundsControllerTest, AVoiceThatEndsOrIsStoppedStartsItsChainOnceButALoopNeverEnds) {
  struct Case {
    const char* what;
    bool loop;
    bool stop;
    int framesBeforeChain;  // frames stepped after the start; -1: the chain never starts
  };
  const Case cases[] = {
      {"ends", false, false, 6},
      {"stopped", false, true, 1},
      {"loops", true, false, -1},
      {"loop stopped", true, true, 1},
  };
  struct Sounds {
    SoundSource* hit;
    SoundSource* a;
    SoundSource* b;
  };
  std::vector<Sounds> sounds;
  // All cases are registered before any of them plays, because the controller does not find sounds
  // added after its first use. The suffix keeps their names apart.
  for (const auto& c : cases) {
    const std::string suffix = std::string(" ") + c.what;
    auto& hit = AddSound("Hit" + suffix, 0.5, 1.0f, c.loop);
    hit.nextSounds = {"A" + suffix, "B" + suffix};
    sounds.push_back({&hit, &AddSound("A" + suffix, 5.0), &AddSound("B" + suffix, 5.0)});
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const Sounds& s = sounds[i];
    controller->Play(s.hit->GameObject().Name());
    if (c.stop) controller->Stop(s.hit->GameObject().Name());
    // A chain that must never start is watched for 20 frames, four times the length of the clip.
    const int frames = c.framesBeforeChain < 0 ? 20 : c.framesBeforeChain;
    // Stops one frame short of the expected start, so the chain is caught starting too early as
    // well as too late. For an expected start of 1 this steps no frames.
    world_.StepFrames(frames - 1, kSoundFrame);
    EXPECT_EQ(VoicesInUse(*s.a), 0);
    world_.StepFrame(kSoundFrame);
    const int expected = c.framesBeforeChain < 0 ? 0 : 1;
    EXPECT_EQ(VoicesInUse(*s.a), expected);
    EXPECT_EQ(VoicesInUse(*s.b), expected);
    world_.StepFrames(3, kSoundFrame);
    EXPECT_EQ(VoicesInUse(*s.a), expected) << "once only";
    controller->Stop(s.hit->GameObject().Name());
  }
}

// Two frames play 0.2 of 0.5 seconds, a progress of 0.4, and the ten paused frames add nothing.
// Two more frames reach 0.8; the clip then ends on the next frame and is noticed on the one after,
// which starts the follow-up sound.
TEST_F(SoundsControllerTest, APausedSoundHoldsItsVoiceAndPositionUntilResumed) {
  auto& hit = AddSound("Hit", 0.5);
  auto& next = AddSound("Next", 2.0);
  hit.nextSounds = {"Next"};
  controller->Play("Hit");
  world_.StepFrames(2, kSoundFrame);
  controller->Pause("Hit");
  world_.StepFrames(10, kSoundFrame);
  ASSERT_EQ(VoicesInUse(hit), 1) << "a paused voice is still in use";
  SoundSourceItem& voice = *Voices(hit)[0];
  EXPECT_TRUE(voice.IsPaused());
  EXPECT_NEAR(voice.Progress(), 0.4f, 1e-4f);
  EXPECT_EQ(VoicesInUse(next), 0) << "pausing does not start the chain";

  controller->UnPause("Hit");
  world_.StepFrames(2, kSoundFrame);
  EXPECT_EQ(VoicesInUse(hit), 1);
  EXPECT_NEAR(voice.Progress(), 0.8f, 1e-4f);
  world_.StepFrames(2, kSoundFrame);
  EXPECT_EQ(VoicesInUse(hit), 0);
  EXPECT_EQ(VoicesInUse(next), 1);
}

// A paused voice would hold its place for as long as it is paused, so stopping has to release it
// without waiting for the clip to end.
TEST_F(SoundsControllerTest, AStoppedPausedSoundReturnsItsVoice) {
  auto& hit = AddSound("Hit", 0.5);
  controller->Play("Hit");
  controller->Pause("Hit");
  controller->Stop("Hit");
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(VoicesInUse(hit), 0);
}

TEST_F(SoundsControllerTest, VoicesTakeTheSourcesSettingsAndSeekToTheProgress) {
  auto& hit = AddSound("Hit", 2.0, 0.6f, true);
  // Set before the play request, since the voice takes over the source's volume, loop and pitch
  // when it starts.
  hit.GetComponent<Engine::AudioSource>()->SetPitch(1.5f);
  controller->Play("Hit", 0.0f, false, 0.25f);
  SoundSourceItem& voice = *Voices(hit)[0];
  EXPECT_FLOAT_EQ(voice.Volume(), 0.6f);
  EXPECT_TRUE(voice.Loop());
  EXPECT_FLOAT_EQ(voice.Pitch(), 1.5f);
  // Progress is a fraction of the clip: 0.25 of 2 seconds is 0.5 seconds. The pitch of 1.5 does
  // not enter into it.
  EXPECT_NEAR(voice.Audio()->Time(), 0.5, 1e-9);
}

TEST_F(SoundsControllerTest, FadesRampTheVolumeAndAFadedStopEndsTheVoice) {
  auto& hit = AddSound("Hit", 5.0, 0.8f);
  // Authored silent, so the first fade starts from nothing.
  hit.GameObject().GetComponentInChildren<SoundSourceItem>()->SetVolume(0.0f);
  controller->Play("Hit", 0.5f);
  SoundSourceItem& voice = *Voices(hit)[0];
  // One frame into a five-frame fade the volume has to lie strictly between silence and the target
  // of 0.8. Five further frames carry it past the end, where it holds the target exactly.
  world_.StepFrame(kSoundFrame);
  const float early = voice.Volume();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 0.8f);
  world_.StepFrames(5, kSoundFrame);
  EXPECT_FLOAT_EQ(voice.Volume(), 0.8f);

  // The voice keeps playing while it fades and is returned only once it is silent, so it is still
  // running after two frames and gone after six.
  controller->Stop("Hit", 0.5f);
  world_.StepFrames(2, kSoundFrame);
  EXPECT_TRUE(voice.Audio()->IsPlaying()) << "still fading out";
  EXPECT_LT(voice.Volume(), 0.8f);
  world_.StepFrames(4, kSoundFrame);
  EXPECT_EQ(VoicesInUse(hit), 0);
  EXPECT_FLOAT_EQ(voice.Volume(), 0.0f);
}

TEST_F(SoundsControllerTest, FadeOutAllSourcesStopsEveryVoiceOfEverySound) {
  auto& a = AddSound("A", 5.0);
  auto& b = AddSound("B", 5.0);
  controller->Play("A");
  controller->Play("A");
  controller->Play("B");
  // The fade takes two frames; the other two leave time for the voices to be returned. Sound A has
  // two voices, so stopping just one per source would not be enough.
  controller->FadeOutAllSources(0.2f);
  world_.StepFrames(4, kSoundFrame);
  EXPECT_EQ(VoicesInUse(a), 0);
  EXPECT_EQ(VoicesInUse(b), 0);
}

TEST_F(SoundsControllerTest, WithoutCloningABusySoundDropsTheRequest) {
  auto& hit = AddSound("Hit", 0.5);
  // With cloning off the source has only its one authored voice, so a second request finds none
  // free.
  hit.canInitializePoolObject = false;
  EXPECT_EQ(controller->Play("Hit"), &hit);
  EXPECT_EQ(controller->Play("Hit"), &hit) << "the source is returned even when nothing started";
  EXPECT_EQ(VoicesInUse(hit), 1);
  EXPECT_EQ(hit.GameObject().GetComponentsInChildren<SoundSourceItem>(true).size(), 1u);
}

// A length of 0 makes the sound without a clip. The request still returns the source, so a
// non-null result does not prove that something is playing; count the voices for that.
TEST_F(SoundsControllerTest, ASoundWithoutAClipStartsNothingAndHoldsNoVoice) {
  auto& silent = AddSound("Silent", 0.0);
  EXPECT_EQ(controller->Play("Silent"), &silent);
  EXPECT_EQ(VoicesInUse(silent), 0);
  EXPECT_EQ(controller->Play("Silent", 0.0f, true), &silent) << "nothing in use blocks the check";
}

TEST_F(SoundsControllerTest, TwoSoundsWithOneNameAreReportedAndTheFirstIsKept) {
  auto& first = AddSound("Hit", 0.5);
  AddSound("Hit", 0.5);
  // The first play gathers the names, so the duplicate is reported by then, and the name keeps
  // pointing at the source added first.
  EXPECT_EQ(controller->Play("Hit"), &first);
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "two sounds are called \"Hit\""));
}

// The late sound exists in the scene but is missing from the names gathered by the first play.
TEST_F(SoundsControllerTest, SoundsAddedAfterTheFirstUseAreNotFound) {
  AddSound("Hit", 0.5);
  controller->Play("Hit");
  AddSound("Late", 0.5);
  EXPECT_EQ(controller->Play("Late"), nullptr);
}

// Creating a second controller destroys the first one's whole object on the next frame, after
// which the fixture's controller pointer is stale. When the newer one goes as well, there is no
// older one to fall back on.
TEST_F(SoundsControllerTest, TheNewestControllerWinsAndDestroysTheOlderObject) {
  EXPECT_EQ(SoundsController::Instance(), controller);
  auto& newer = Engine::SceneObject::Create("SoundsController 2").AddComponent<SoundsController>();
  EXPECT_EQ(SoundsController::Instance(), &newer);
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(CountObjectsNamed("SoundsController"), 0);
  Engine::Destroy(newer.GameObject());
  world_.StepFrame(kSoundFrame);
  EXPECT_EQ(SoundsController::Instance(), nullptr);
}

TEST_F(SoundsControllerTest, AmbientSwitchFadesTheLastOutAndLeavesTheCurrentOneAlone) {
  auto& wind = AddAmbient("Wind", 2.0, 0.5f);
  auto& rain = AddAmbient("Rain", 2.0, 0.7f);
  auto* windVoice = wind.GameObject().GetComponentInChildren<SoundSourceItem>();
  auto* rainVoice = rain.GameObject().GetComponentInChildren<SoundSourceItem>();

  controller->PlayAmbient("Wind");
  EXPECT_EQ(controller->LastAmbient(), &wind);
  EXPECT_FLOAT_EQ(windVoice->Volume(), 0.5f);
  world_.StepFrames(3, kSoundFrame);
  // Asking for the ambient that is already current is ignored even with a fade time: playback
  // stands at 0.3 seconds after three frames instead of starting over.
  controller->PlayAmbient("Wind", 1.0f);
  EXPECT_NEAR(windVoice->Audio()->Time(), 0.3, 1e-9) << "the current ambient is not restarted";

  controller->PlayAmbient("Rain", 0.5f);
  EXPECT_EQ(controller->LastAmbient(), &rain);
  // Six frames cover the half-second crossfade plus one frame for the old voice to stop.
  world_.StepFrames(6, kSoundFrame);
  EXPECT_FALSE(windVoice->Audio()->IsPlaying());
  EXPECT_TRUE(rainVoice->Audio()->IsPlaying());
  EXPECT_FLOAT_EQ(rainVoice->Volume(), 0.7f);
  EXPECT_TRUE(windVoice->GameObject().ActiveSelf()) << "an ambient voice stays in place under its source";
  EXPECT_EQ(windVoice->Transform().Parent(), &wind.Transform());

  // An empty name does not mean silence: the current ambient stays.
  controller->PlayAmbient("");
  EXPECT_EQ(controller->LastAmbient(), &rain);
}

// The second request differs in its fade time, yet the missing name is still logged only once. The
// current ambient keeps playing and stays recorded as the last one.
TEST_F(SoundsControllerTest, AnUnknownAmbientIsReportedOnceAndChangesNothing) {
  auto& wind = AddAmbient("Wind", 2.0);
  controller->PlayAmbient("Wind");
  controller->PlayAmbient("Storm");
  controller->PlayAmbient("Storm", 1.0f);
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 1);
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "\"Storm\""));
  EXPECT_EQ(controller->LastAmbient(), &wind);
  world_.StepFrame(kSoundFrame);
  EXPECT_TRUE(wind.GameObject().GetComponentInChildren<SoundSourceItem>()->Audio()->IsPlaying());
}

// Sound is heard only while the switch is on and the mute is off. Switching off also reads as
// muted, and unmuting cannot override it. Switching on clears an earlier mute, as the last case
// shows.
TEST_F(SoundsControllerTest, AudioSwitchAndMuteMoveTheMasterVolumeAsTheRulesSay) {
  struct Step {
    enum { AudioOn, AudioOff, Mute, Unmute } action;
    float volume;
    bool muted;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"on, muted, unmuted", {{Step::AudioOn, 1, false}, {Step::Mute, 0, true}, {Step::Unmute, 1, false}}},
      {"muted while off", {{Step::AudioOff, 0, true}, {Step::Mute, 0, true}, {Step::Unmute, 0, true}}},
      {"off then unmuted", {{Step::AudioOn, 1, false}, {Step::AudioOff, 0, true}, {Step::Unmute, 0, true}}},
      {"on while muted", {{Step::AudioOn, 1, false}, {Step::Mute, 0, true}, {Step::AudioOn, 1, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Volume and switch are global and carry over from case to case. The volume is reset here, and
    // every case sets the switch in its first step or reaches a known state through it.
    Engine::AudioListener::SetVolume(1.0f);
    for (const auto& step : c.steps) {
      switch (step.action) {
        case Step::AudioOn: SoundsController::SetIsAudioOn(true); break;
        case Step::AudioOff: SoundsController::SetIsAudioOn(false); break;
        case Step::Mute: SoundsController::SetMuted(true); break;
        case Step::Unmute: SoundsController::SetMuted(false); break;
      }
      EXPECT_FLOAT_EQ(Engine::AudioListener::Volume(), step.volume);
      EXPECT_EQ(SoundsController::Muted(), step.muted);
    }
  }
}

TEST_F(SoundsControllerTest, MutingWritesOneLineWithTheSwitchAndTheNewValue) {
  SoundsController::SetIsAudioOn(false);
  // Cleared so that whatever the switch logged does not count towards the single line expected
  // from muting.
  logs_.Clear();
  SoundsController::SetMuted(true);
  ASSERT_EQ(logs_.Entries().size(), 1u);
  // The text is compared exactly, spelling included; the first value is the switch and the second
  // the mute just set.
  EXPECT_EQ(logs_.Entries()[0].message, "audioON False mutels True");
  SoundsController::SetIsAudioOn(true);
  SoundsController::SetMuted(false);
  EXPECT_EQ(logs_.Entries().back().message, "audioON True mutels False");
}

// Repeating a play request for the clip in progress, even with other arguments, neither restarts
// it nor changes its volume: the time stays at three frames, 0.3 seconds.
TEST_F(SoundsControllerTest, AVoiceAskedToPlayTheClipItIsPlayingCarriesOn) {
  auto& hit = AddSound("Hit", 2.0);
  controller->Play("Hit");
  SoundSourceItem& voice = *Voices(hit)[0];
  world_.StepFrames(3, kSoundFrame);
  voice.Play();
  voice.Play(voice.Audio()->Clip(), 0.2f, 0.0f, nullptr);
  EXPECT_NEAR(voice.Audio()->Time(), 0.3, 1e-9);
  EXPECT_FLOAT_EQ(voice.Volume(), 1.0f);
}

}  // namespace
