/*
 * Follows the JSON clip format from text to evaluated curve. The first tests call
 * ParseAnimatedProperty and AnimationClip::Parse on inline text, and a table of malformed clips
 * checks that Parse yields no clip and puts a reason into its error string. The last tests go
 * through AnimationClip::Load, which reads below the resources folder, reports a failure in the
 * log and hands back an empty clip instead of a null pointer. Their fixture redirects that folder
 * for the length of one test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/core/app_paths.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// "clip" is the name used when the text holds none. A refused clip is recorded as a test failure
// with Parse's reason, and an empty clip comes back so the caller can go on. The text must be
// well-formed JSON, because the library's parse throws on anything else.
AnimationClip ParseOrFail(const char* text) {
  std::string error;
  auto clip = AnimationClip::Parse(nlohmann::json::parse(text), error, "clip");
  EXPECT_TRUE(clip) << error;
  return clip ? *clip : AnimationClip();
}

TEST(AnimationClipTest, PropertiesAreReadFromTheirNames) {
  struct Case {
    const char* text;
    // nullopt marks a name that must be refused; the fields after it are then not compared.
    std::optional<AnimatedProperty> property;
    const char* materialProperty;
    // Index of the letter after the last dot: x, y, z count from 0 to 2 and r, g, b, a from 0 to
    // 3, so _Color.a gives 3. Properties without such a letter report 0.
    int component;
  };
  const Case cases[] = {
      {"localPosition.x", AnimatedProperty::LocalPosition, "", 0},
      {"localEulerAngles.z", AnimatedProperty::LocalEulerAngles, "", 2},
      {"localScale.y", AnimatedProperty::LocalScale, "", 1},
      {"active", AnimatedProperty::Active, "", 0},
      {"Collider.enabled", AnimatedProperty::ColliderEnabled, "", 0},
      {"MeshRenderer.enabled", AnimatedProperty::RendererEnabled, "", 0},
      {"material._Color.a", AnimatedProperty::MaterialColor, "_Color", 3},
      {"material._EmissionColor.g", AnimatedProperty::MaterialColor, "_EmissionColor", 1},
      {"material._Glossiness", AnimatedProperty::MaterialFloat, "_Glossiness", 0},
      {"localPosition.w", std::nullopt, "", 0},
      {"localPosition", std::nullopt, "", 0},
      {"position.x", std::nullopt, "", 0},
      {"material.", std::nullopt, "", 0},
      {"enabled", std::nullopt, "", 0},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseAnimatedProperty(c.text);
    // Both sides must agree on presence before either is dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.property.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->property, *c.property) << c.text;
    EXPECT_EQ(parsed->materialProperty, c.materialProperty) << c.text;
    EXPECT_EQ(parsed->component, c.component) << c.text;
  }
}

// The smooth curve has zero slope at both keys, so at 0.25 it stands at 2 * (3 * 0.25^2 - 2 *
// 0.25^3) = 0.3125, below the 0.5 of a straight line. In the hump, tangents 4 and -4 between two
// zeros add 4 * 0.125 each at 0.5, which gives 1.
TEST(AnimationClipTest, InterpolationsShapeTheCurveBetweenKeys) {
  const auto clip = ParseOrFail(R"({"curves": [
    {"property": "localPosition.x", "keys": [[0, 0], [1, 2], [2, 2]]},
    {"property": "localPosition.y", "interpolation": "step", "keys": [[0, 0], [1, 2]]},
    {"property": "localPosition.z", "interpolation": "smooth", "keys": [[0, 0], [1, 2]]},
    {"property": "localScale.x", "interpolation": "smooth",
     "keys": [{"time": 0, "value": 0, "outTangent": 4}, {"time": 1, "value": 0, "inTangent": -4}]},
    {"property": "active", "interpolation": "linear", "keys": [[0, 1], [1, 0]]}
  ]})");
  ASSERT_EQ(clip.Curves().size(), 5u);
  struct Case {
    int curve;
    float time;
    float value;
  };
  const Case cases[] = {
      {0, 0.25f, 0.5f}, {0, 1.5f, 2.0f},  // straight segments
      {1, 0.99f, 0.0f}, {1, 1.0f, 2.0f},  // a step holds the left key
      {2, 0.25f, 0.3125f},                // flat ends: an S between the keys
      {3, 0.5f, 1.0f},                    // given tangents: a hump
      {4, 0.99f, 1.0f},                   // flags are steps whatever the file says
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(clip.Curves()[static_cast<std::size_t>(c.curve)].curve.Evaluate(c.time), c.value, 1e-4f)
        << "curve " << c.curve << " at " << c.time;
  }
}

TEST(AnimationClipTest, LengthWrapModeAndEventsHaveDefaults) {
  // The events are listed out of order, and Open at 0.1 must come out first. The last key lies at
  // 0.5 and the last event at 0.75, so the event sets the length.
  const auto plain = ParseOrFail(R"({"curves": [{"path": "Door/Hinge", "property": "localPosition.x",
                                     "keys": [[0, 0], [0.5, 1]]}],
                                     "events": [{"time": 0.75, "function": "Shut"}, {"time": 0.1, "function": "Open"}]})");
  EXPECT_EQ(plain.Name(), "clip");
  EXPECT_FLOAT_EQ(plain.Length(), 0.75f);  // the last key or event
  EXPECT_EQ(plain.WrapMode(), AnimationWrapMode::Once);
  ASSERT_EQ(plain.Events().size(), 2u);
  EXPECT_EQ(plain.Events()[0].functionName, "Open");
  EXPECT_EQ(plain.Curves()[0].binding.path, "Door/Hinge");

  const auto looped = ParseOrFail(R"({"name": "Spin", "length": 2, "loop": true})");
  EXPECT_EQ(looped.Name(), "Spin");
  EXPECT_FLOAT_EQ(looped.Length(), 2.0f);
  EXPECT_TRUE(looped.IsLooping());
  // A given wrapMode wins over the loop flag.
  EXPECT_EQ(ParseOrFail(R"({"wrapMode": "PingPong", "loop": true})").WrapMode(), AnimationWrapMode::PingPong);
}

// The name becomes part of the test's name, so it must be unique and a valid identifier. The
// reason is a piece of the expected error, not the whole text.
struct BadClip {
  const char* name;
  const char* json;
  const char* reason;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in BadClip's
// namespace.
void PrintTo(const BadClip& c, std::ostream* out) { *out << c.name; }

class AnimationClipParseTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipParseTest, InvalidClipsAreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(AnimationClip::Parse(nlohmann::json::parse(GetParam().json), error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The texts are well-formed JSON, so a refusal comes from Parse itself. In the last case the JSON
// library's own type error has to arrive as a reason, not as an exception.
INSTANTIATE_TEST_SUITE_P(
    Bad, AnimationClipParseTest,
    ::testing::Values(
        BadClip{"NotAnObject", R"([])", "not a JSON object"},
        BadClip{"UnknownProperty", R"({"curves": [{"property": "position.x", "keys": [[0, 1]]}]})",
                "unknown property 'position.x'"},
        BadClip{"NoKeys", R"({"curves": [{"property": "active", "keys": []}]})", "has no keys"},
        BadClip{"KeysAtOneTime", R"({"curves": [{"property": "active", "keys": [[0, 1], [0, 0]]}]})",
                "two keys share one time"},
        BadClip{"KeyBeforeZero", R"({"curves": [{"property": "active", "keys": [[-1, 1]]}]})", "before 0"},
        BadClip{"KeyOfThreeNumbers", R"({"curves": [{"property": "active", "keys": [[0, 1, 2]]}]})", "two numbers"},
        BadClip{"TwoCurvesOneProperty",
                R"({"curves": [{"property": "active", "keys": [[0, 1]]}, {"property": "active", "keys": [[0, 0]]}]})",
                "two curves write 'active'"},
        BadClip{"UnknownInterpolation",
                R"({"curves": [{"property": "localScale.x", "interpolation": "cubic", "keys": [[0, 1]]}]})",
                "unknown interpolation 'cubic'"},
        BadClip{"BadTangent",
                R"({"curves": [{"property": "localScale.x", "keys": [{"time": 0, "value": 1, "inTangent": "steep"}]}]})",
                "'steep' is not a number"},
        BadClip{"EmptyPathStep", R"({"curves": [{"path": "Door//Hinge", "property": "active", "keys": [[0, 1]]}]})",
                "empty step"},
        BadClip{"UnknownWrapMode", R"({"wrapMode": "Bounce"})", "unknown wrap mode 'Bounce'"},
        BadClip{"EventWithoutFunction", R"({"events": [{"time": 0.5, "function": ""}]})", "names no function"},
        BadClip{"EventBeforeZero", R"({"events": [{"time": -0.5, "function": "Hit"}]})", "before 0"},
        BadClip{"ShortLength", R"({"length": 0.5, "events": [{"time": 1, "function": "Hit"}]})",
                "ends before the last key or event"},
        BadClip{"KeyOfTheWrongKind", R"({"curves": [{"property": "active", "keys": [["0", 1]]}]})", "type must be number"}),
    [](const auto& info) { return std::string(info.param.name); });

class AnimationClipLoadTest : public WorldTest {
 protected:
  AnimationClipLoadTest() {
    // The test's name in the folder name keeps tests of this fixture out of each other's files
    // when they run side by side.
    folder_ = std::filesystem::temp_directory_path() /
              ("animation-clip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "Clips");
    AppPaths::SetResourcesDirectory(folder_);
  }
  ~AnimationClipLoadTest() override {
    // The setting is static and would outlast the fixture, so it is cleared before the folder it
    // points to is deleted.
    AppPaths::SetResourcesDirectory(std::nullopt);
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(folder_ / "Clips" / (name + ".json")) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(AnimationClipLoadTest, AClipLoadsUnderItsFileName) {
  Write("Swing", R"({"length": 2, "loop": true, "curves": [{"property": "localEulerAngles.z", "keys": [[0, -30], [1, 30], [2, -30]]}]})");
  const auto clip = AnimationClip::Load("Clips/Swing");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Swing");
  EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
  EXPECT_FALSE(clip->Empty());
  EXPECT_EQ(CountLogs(LogKind::Error), 0);
}

// Covers three ways to fail: no file, text that is not JSON, and JSON that Parse refuses.
TEST_F(AnimationClipLoadTest, AMissingOrBadClipFileIsLoggedAndLoadsEmpty) {
  Write("Garbled", "{ not json");
  Write("Wrong", R"({"curves": [{"property": "rotation.q", "keys": [[0, 1]]}]})");
  for (const char* path : {"Clips/Missing", "Clips/Garbled", "Clips/Wrong"}) {
    logs_.Clear();
    const auto clip = AnimationClip::Load(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_TRUE(clip->Empty()) << path;
    EXPECT_FLOAT_EQ(clip->Length(), 0.0f) << path;
    EXPECT_EQ(CountLogs(LogKind::Error), 1) << path;
    EXPECT_TRUE(Logged(LogKind::Error, std::string("Animation clip '") + path + "'")) << path;
  }
  // The log is cleared for each path, so this sees the messages of the last one; "Clips/Wrong" has
  // to stay at the end of the list.
  EXPECT_TRUE(Logged(LogKind::Error, "unknown property 'rotation.q'"));
}

}  // namespace
}  // namespace Engine::Testing
