/*
 * Checks the audio mixer from its JSON definition down to the gain that a playing source ends up
 * with. Several tests build a new mixer from one shared JSON text, set parameters or start
 * snapshot transitions, and read the outcome from GetFloat or from the voice list after stepping
 * the test world. Parameters are in decibels while voice gains are linear factors, so expected
 * values pass through a small conversion helper. Another test feeds malformed definitions to
 * FromJson and looks at the error logged for each.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"

namespace Engine::Testing {
namespace {

// Engines has a volume but no exposed name, so its -6 dB stays fixed while the tests move the
// groups above it. Duck belongs to no group and starts at -3. The snapshot keys must match the
// exposed names letter for letter, because a snapshot that sets an unknown parameter is refused.
const char* kMixer = R"({
  "groups": [
    { "name": "Master", "volume": 0, "exposed": "MasterVolume" },
    { "name": "Gameplay", "parent": "Master", "volume": 0, "exposed": "GamePlayVolume" },
    { "name": "Garage", "parent": "Master", "volume": -80, "exposed": "GaradgeVolume" },
    { "name": "Engines", "parent": "Gameplay", "volume": -6 }
  ],
  "parameters": { "Duck": -3 },
  "snapshots": [
    { "name": "Gameplay", "values": { "GamePlayVolume": 0, "GaradgeVolume": -80 } },
    { "name": "Garage", "values": { "GamePlayVolume": -80, "GaradgeVolume": 0 } }
  ],
  "startSnapshot": "Gameplay"
})";

// Each call parses the text again, so overrides and transitions made on one mixer do not carry
// over to the next test or case.
std::shared_ptr<AudioMixer> MakeMixer() { return AudioMixer::FromJson("Main", nlohmann::json::parse(kMixer)); }

// Plain conversion without the floor and ceiling of DbToGain, which is why expectations at -80 or
// above 20 decibels are written as literal 0 and 10 instead.
float Db(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

TEST(AudioMixerDecibels, MapToGainWithSilenceAtTheFloor) {
  // The range is closed at both ends: 40 dB gives the same gain of 10 as 20 dB, and -80 dB gives
  // exactly 0 where the bare formula would give 0.0001. NaN counts as silence.
  const std::pair<float, float> cases[] = {
      {0.0f, 1.0f}, {-6.0f, Db(-6.0f)}, {-20.0f, 0.1f}, {20.0f, 10.0f}, {40.0f, 10.0f},
      {-80.0f, 0.0f}, {-200.0f, 0.0f}, {std::nanf(""), 0.0f},
  };
  for (const auto& [decibels, gain] : cases) EXPECT_FLOAT_EQ(AudioMixer::DbToGain(decibels), gain) << decibels;
}

struct RouteCase {
  const char* group;
  std::vector<std::pair<const char*, float>> settings;
  // Gain of the group chain alone; the test multiplies it by the source's own volume.
  float gain;
};

// A source routed to a group is heard through that group and every group above it.
TEST_F(AudioTest, GroupVolumesScaleTheSourcesRoutedToThem) {
  // Decibels add along the chain, so gains multiply: Engines at -6 under Gameplay at -6 gives -12
  // dB. The last case asks for 35 dB and gets the ceiling of 10, so the voice itself is expected
  // at 0.5 * 10 = 5.
  const RouteCase cases[] = {
      {"Master", {}, 1.0f},
      {"Engines", {}, Db(-6.0f)},
      {"Engines", {{"MasterVolume", -20.0f}}, 0.1f * Db(-6.0f)},
      {"Engines", {{"GamePlayVolume", -6.0f}}, Db(-12.0f)},
      {"Garage", {}, 0.0f},
      {"Garage", {{"GaradgeVolume", -10.0f}}, Db(-10.0f)},
      {"Gameplay", {{"GamePlayVolume", 35.0f}}, 10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    auto mixer = MakeMixer();
    ASSERT_NE(mixer, nullptr);
    for (const auto& [name, value] : c.settings) ASSERT_TRUE(mixer->SetFloat(name, value));
    auto& source = MakeSource(MakeClip(1.0));
    // A match list can also hold the groups below the named one, with the named group first, so
    // index 0 picks the intended group.
    source.outputAudioMixerGroup = mixer->FindMatchingGroups(c.group).at(0);
    source.SetVolume(0.5f);
    source.Play();
    world_.StepFrame(0.25);
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_NEAR(Voices()[0].gain, 0.5f * c.gain, 1e-5f);
    // The source has to leave the mix before the next case, which expects exactly one voice; the
    // extra frame carries out the removal.
    Destroy(source.GameObject());
    world_.StepFrame(0.25);
  }
}

TEST_F(AudioTest, ChangingAGroupVolumeReachesAPlayingSourceNextFrame) {
  auto mixer = MakeMixer();
  auto& source = MakeSource(MakeClip(2.0));
  source.outputAudioMixerGroup = mixer->FindMatchingGroups("Gameplay").at(0);
  source.Play();
  world_.StepFrame(0.25);
  EXPECT_FLOAT_EQ(Voices().at(0).gain, 1.0f);
  // Only the parameter changes here. The source is neither restarted nor routed again, so the new
  // gain must come from the mixer being read again in the next frame.
  mixer->SetFloat("GamePlayVolume", -80.0f);
  world_.StepFrame(0.25);
  EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.0f);
  // The group keeps its mixer alive for the source.
  mixer.reset();
  world_.StepFrame(0.25);
  EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.0f);
}

TEST_F(AudioTest, SnapshotTransitionBlendsInDecibelsOverUnscaledTime) {
  auto mixer = MakeMixer();
  // With scaled time stopped, any movement of the values below must come from unscaled time.
  Time::SetTimeScale(0.0f);
  mixer->FindSnapshot("Garage")->TransitionTo(1.0f);
  struct Step {
    int frames;
    float gameplay;
    float garage;
  };
  // Frames add up from step to step. After one frame of 0.25 s a quarter of the way is done: 0 +
  // 0.25 * (-80 - 0) = -20 and -80 + 0.25 * (0 + 80) = -60. The last step goes past the end and
  // shows that the values stay at the target.
  const Step steps[] = {{0, 0.0f, -80.0f}, {1, -20.0f, -60.0f}, {1, -40.0f, -40.0f}, {2, -80.0f, 0.0f}, {3, -80.0f, 0.0f}};
  for (const auto& step : steps) {
    world_.StepFrames(step.frames, 0.25);
    SCOPED_TRACE(testing::Message() << "at " << Time::UnscaledTime());
    EXPECT_NEAR(*mixer->GetFloat("GamePlayVolume"), step.gameplay, 1e-4f);
    EXPECT_NEAR(*mixer->GetFloat("GaradgeVolume"), step.garage, 1e-4f);
  }
}

TEST_F(AudioTest, AnInterruptingTransitionStartsFromWhereTheValuesAre) {
  auto mixer = MakeMixer();
  mixer->FindSnapshot("Garage")->TransitionTo(1.0f);
  world_.StepFrames(2, 0.25);
  // Both parameters stand at -40 here. Half of the new transition gives -40 + 0.5 * 40 = -20 and
  // -40 + 0.5 * -40 = -60; starting from the Garage values instead would give -40 for both.
  mixer->FindSnapshot("Gameplay")->TransitionTo(1.0f);
  world_.StepFrames(2, 0.25);
  EXPECT_NEAR(*mixer->GetFloat("GamePlayVolume"), -20.0f, 1e-4f);
  EXPECT_NEAR(*mixer->GetFloat("GaradgeVolume"), -60.0f, 1e-4f);
  // Parameters a snapshot does not name go back to their defaults.
  mixer->SetFloat("Duck", -40.0f);
  mixer->ClearFloat("Duck");
  EXPECT_FLOAT_EQ(*mixer->GetFloat("Duck"), -3.0f);
  // A zero duration takes effect at once, so the value is read without stepping a frame.
  mixer->FindSnapshot("Garage")->TransitionTo(0.0f);
  EXPECT_FLOAT_EQ(*mixer->GetFloat("GaradgeVolume"), 0.0f);
}

TEST_F(AudioTest, SetFloatHoldsAParameterUntilClearedWhileSnapshotsMoveUnderneath) {
  auto mixer = MakeMixer();
  mixer->FindSnapshot("Garage")->TransitionTo(1.0f);
  // The override hides the blended value but does not stop the blend. After half the transition
  // GaradgeVolume still reads -10, and clearing it reveals the -40 reached underneath.
  ASSERT_TRUE(mixer->SetFloat("GaradgeVolume", -10.0f));
  world_.StepFrames(2, 0.25);
  EXPECT_FLOAT_EQ(*mixer->GetFloat("GaradgeVolume"), -10.0f);
  EXPECT_NEAR(*mixer->GetFloat("GamePlayVolume"), -40.0f, 1e-4f);
  ASSERT_TRUE(mixer->ClearFloat("GaradgeVolume"));
  EXPECT_NEAR(*mixer->GetFloat("GaradgeVolume"), -40.0f, 1e-4f);

  EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
  EXPECT_FALSE(mixer->GetFloat("Nope").has_value());
  // The name is valid here, so the refusal is due to the NaN value.
  EXPECT_FALSE(mixer->SetFloat("MasterVolume", std::nanf("")));
  EXPECT_FALSE(mixer->ClearFloat("Nope"));
}

TEST(AudioMixerTree, FindsGroupsByPathAndSnapshotsByName) {
  Console::SetEcho(false);
  auto mixer = MakeMixer();
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->Root()->Name(), "Master");
  std::vector<std::string> names;
  for (const auto& group : mixer->FindMatchingGroups("Gameplay")) names.push_back(group->Name());
  // Engines matches through its parent's name in its path, and the order runs from parent to
  // child.
  EXPECT_EQ(names, (std::vector<std::string>{"Gameplay", "Engines"}));
  EXPECT_EQ(mixer->FindMatchingGroups("").size(), 4u);
  // The trailing slash asks for what lies below Garage, which has no children.
  EXPECT_TRUE(mixer->FindMatchingGroups("Master/Garage/").empty());
  EXPECT_EQ(mixer->FindSnapshot("Garage")->Name(), "Garage");
  EXPECT_EQ(mixer->FindSnapshot("Missing"), nullptr);
  EXPECT_FLOAT_EQ(mixer->FindMatchingGroups("Engines").at(0)->VolumeDb(), -6.0f);
  Console::SetEcho(true);
}

TEST(AudioMixerDefinition, RefusesMalformedDefinitionsWithOneLoggedReason) {
  struct Case {
    const char* name;
    const char* json;
    const char* reason;
  };
  // Every text is valid JSON, since parsing happens before FromJson is called; only the content is
  // wrong. The reason is a fragment that must occur in the logged message. Parents must be listed
  // before their children, so B naming the later C is refused even though C exists.
  const Case cases[] = {
      {"not an object", "[1]", "not a JSON object"},
      {"no groups", "{}", "non-empty array"},
      {"two roots", R"({"groups":[{"name":"A"},{"name":"B"}]})", "only the first group is the root"},
      {"parent after child", R"({"groups":[{"name":"A"},{"name":"B","parent":"C"},{"name":"C","parent":"A"}]})",
       "not defined before it"},
      {"duplicate group", R"({"groups":[{"name":"A"},{"name":"A","parent":"A"}]})", "defined twice"},
      {"group without a name", R"({"groups":[{"volume":0}]})", "\"name\""},
      {"volume as text", R"({"groups":[{"name":"A","volume":"loud"}]})", "not a number"},
      {"exposed twice", R"({"groups":[{"name":"A","exposed":"V"},{"name":"B","parent":"A","exposed":"V"}]})",
       "exposed twice"},
      {"snapshot sets an unknown parameter",
       R"({"groups":[{"name":"A"}],"snapshots":[{"name":"S","values":{"X":0}}]})", "not an exposed parameter"},
      {"unknown start snapshot", R"({"groups":[{"name":"A"}],"startSnapshot":"S"})", "start snapshot"},
  };
  Console::SetEcho(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    // The handler captures the local error list by reference, so it must be detached before that
    // list goes out of scope.
    Console::MessageEvent::Handler handler{[&](const std::string& message, const std::string&, LogKind kind) {
      if (kind == LogKind::Error) errors.push_back(message);
    }};
    Console::LogMessageReceived() += handler;
    EXPECT_EQ(AudioMixer::FromJson("Broken", nlohmann::json::parse(c.json)), nullptr);
    Console::LogMessageReceived() -= handler;
    // Asserted only after the handler is detached, because a failing ASSERT returns from the test
    // at once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'Broken'"), std::string::npos) << errors[0];
  }
  Console::SetEcho(true);
}

TEST_F(AudioTest, LoadsAMixerAssetFromResources) {
  const std::string text = kMixer;
  WriteResource("Audio/MainMixer.json", std::vector<std::uint8_t>(text.begin(), text.end()));
  // The path is given without the .json extension, and the mixer takes its name from the last part
  // of the path.
  auto mixer = AudioMixer::Load("Audio/MainMixer");
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->Name(), "MainMixer");
  EXPECT_FLOAT_EQ(*mixer->GetFloat("GaradgeVolume"), -80.0f);
  EXPECT_EQ(AudioMixer::Load("Audio/None"), nullptr);
  // The one error comes from the missing asset, so the successful load logged none.
  EXPECT_EQ(CountLogs(LogKind::Error), 1);
}

}  // namespace
}  // namespace Engine::Testing
