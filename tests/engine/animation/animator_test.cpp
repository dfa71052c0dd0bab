/*
 * Exercises the Animator's state machine with states that have a duration and events but no clips.
 * Most tests run the kLevel controller in frames of 0.1 s: parameters are set between frames, and
 * the next frame decides whether a transition fires. State times are fractions of the state's
 * duration, both for events and for exit times, so 0.75 of the two-second Drive means 1.5 s. A
 * Receiver on the same object logs the event calls. The rest checks which controllers Parse
 * refuses and how loading from files fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/core/app_paths.h"
#include "engine/time/time.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// Idle loops (1 s); "Play" drives; a bool "Won" or "Lost" ends the drive only after its exit time;
// any state goes to Crash on a speed below 0.1 unless already there.
constexpr const char* kLevel = R"({
  "parameters": [
    {"name": "Play", "type": "Trigger"}, {"name": "Continue", "type": "Trigger"},
    {"name": "Won", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 1.0},
    {"name": "Laps", "type": "Int"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "duration": 1.0, "loop": true,
     "events": [{"time": 0.0, "function": "OnIdle"}, {"time": 0.5, "function": "Tick", "argument": "half"}]},
    {"name": "Drive", "duration": 2.0, "events": [{"time": 0.5, "function": "Tick", "argument": "drive"}]},
    {"name": "End", "duration": 0.5},
    {"name": "Crash", "duration": 1.0},
    {"name": "Lap", "duration": 1.0}
  ],
  "transitions": [
    {"from": "Idle", "to": "Drive", "conditions": [{"parameter": "Play"}]},
    {"from": "Drive", "to": "End", "conditions": [{"parameter": "Won"}], "hasExitTime": true, "exitTime": 0.75},
    {"from": "End", "to": "Idle", "conditions": [{"parameter": "Continue"}]},
    {"from": "Crash", "to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0.25},
    {"from": "Idle", "to": "Lap", "conditions": [{"parameter": "Laps", "mode": "Greater", "threshold": 2}]}
  ],
  "anyStateTransitions": [
    {"to": "Crash", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}],
     "canTransitionToSelf": false}
  ]
})";

// Takes the animation events of its object.
class Receiver : public Behaviour {
 public:
  // The journal is borrowed, so it has to outlive the component.
  explicit Receiver(std::vector<std::string>* journal) : journal_(journal) {}

 protected:
  void Awake() override {
    // Function name and argument are joined into one entry, so the Tick of Idle ("Tick:half") can
    // be told from that of Drive ("Tick:drive").
    RegisterMessage("Tick", [this](const std::string& argument) { journal_->push_back("Tick:" + argument); });
    RegisterMessage("OnIdle", [this](const std::string&) { journal_->push_back("OnIdle"); });
  }

 private:
  std::vector<std::string>* journal_;
};

// The Receiver goes on the Animator's own object, because events are delivered there.
class AnimatorTest : public WorldTest {
 protected:
  // Frame length in seconds; the frame counts in the tests are worked out for it.
  static constexpr double kFrame = 0.1;

  AnimatorTest() {
    std::string error;
    auto parsed = AnimatorController::Parse(nlohmann::json::parse(kLevel), error);
    EXPECT_TRUE(parsed) << error;
    auto& object = SceneObject::Create("level");
    object.AddComponent<Receiver>(&journal);
    animator = &object.AddComponent<Animator>(*parsed);
  }
  void Step(int frames = 1) { world_.StepFrames(frames, kFrame); }

  Animator* animator;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndTriggersMoveItOn) {
  // The default state is entered on creation, before a frame has run.
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  Step(3);
  EXPECT_NEAR(animator->NormalizedTime(), 0.3f, 1e-5f);
  animator->SetTrigger("Play");
  // Setting a trigger moves nothing by itself; it stays set until a frame looks at the
  // transitions.
  EXPECT_TRUE(animator->GetTrigger("Play"));
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Drive");
  EXPECT_FALSE(animator->GetTrigger("Play"));  // consumed by the transition
  // The new state begins at 0 in the frame that switches, and no part of that frame is credited to
  // it.
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionTakesIt) {
  // Continue is a condition only on the way out of End, so five frames in Idle must neither use it
  // up nor drop it. Once Play enters End, the waiting trigger takes the state on to Idle in the
  // next frame.
  animator->SetTrigger("Continue");  // nothing leaves Idle on Continue
  Step(5);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(animator->GetTrigger("Continue"));
  animator->Play("End");
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetTrigger("Continue"));
}

// Both calls come before a frame has run, so no transition ever sees the trigger set.
TEST_F(AnimatorTest, ResetTriggerTakesItBack) {
  animator->SetTrigger("Play");
  animator->ResetTrigger("Play");
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnExitTimeHoldsTheTransitionUntilItIsReached) {
  animator->Play("Drive");
  // The condition holds from the start, so the exit time alone keeps Drive going. It lies at 0.75
  // * 2 s = 1.5 s, which the 15th frame reaches.
  animator->SetBool("Won", true);
  EXPECT_TRUE(animator->GetBool("Won"));
  Step(14);  // 1.4 s of a 2 s state: 0.7
  EXPECT_EQ(animator->CurrentStateName(), "Drive");
  Step();  // 0.75
  EXPECT_EQ(animator->CurrentStateName(), "End");
}

// An exit time is a lower bound, not a single moment. After 2.5 s Drive has passed both 0.75 and
// its own end, and it stays there until the condition comes true.
TEST_F(AnimatorTest, ABoolSetAfterTheExitTimeStillTakesANonLoopingState) {
  animator->Play("Drive");
  Step(25);
  EXPECT_EQ(animator->CurrentStateName(), "Drive");
  animator->SetBool("Won", true);
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "End");
}

// Crash leaves for Idle by exit time without any condition. The speed keeps its default of 1, so
// the transition from any state does not pull it back.
TEST_F(AnimatorTest, AnExitTimeAloneEndsAStateAndReportsTheTransition) {
  animator->Play("Crash");
  Step(9);
  EXPECT_EQ(animator->CurrentStateName(), "Crash");
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(animator->IsInTransition());
  // The blend lasts 0.25, so it needs three frames of 0.1 to finish.
  Step(3);
  EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayRefuseTheirOwnState) {
  std::vector<std::string> entered;
  // Subscribed after the default state was entered, so the list starts with the first change.
  animator->StateEntered += [&](const std::string& name) { entered.push_back(name); };
  animator->SetTrigger("Play");
  // Now two transitions are open at once: Idle to Drive on Play, and any state to Crash because 0
  // is below 0.1. The second is tried first, and the trigger of the other is left set.
  animator->SetFloat("Speed", 0.0f);
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Crash");
  EXPECT_TRUE(animator->GetTrigger("Play"));  // the Idle transition did not fire
  // The speed is still 0, so a Crash that could enter itself would show up in the list again. Half
  // a second also stays short of its exit time at 1 s.
  Step(5);
  EXPECT_EQ(entered, std::vector<std::string>{"Crash"});
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheirThreshold) {
  // Greater is strict: with a threshold of 2 the value 2 is not enough and 3 is.
  animator->SetInteger("Laps", 2);
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetInteger("Laps", 3);
  EXPECT_EQ(animator->GetInteger("Laps"), 3);
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "Lap");
}

TEST_F(AnimatorTest, EventsAreCalledOncePerPass) {
  // The event at time 0 is called when the state starts and again at each wrap, at 0, 1 and 2 s.
  // The one at 0.5 follows in each pass, the last exactly at the end of the 25th frame.
  Step(25);  // 2.5 passes of the looping Idle state
  EXPECT_EQ(journal, (std::vector<std::string>{"OnIdle", "Tick:half", "OnIdle", "Tick:half", "OnIdle", "Tick:half"}));
}

TEST_F(AnimatorTest, AnEventOfANonLoopingStateIsCalledOnce) {
  // Starts at 0.2 of 2 s, before the event at 1 s, and then runs well past the end. OnIdle is
  // absent from the journal because Play leaves Idle before a frame has run.
  animator->Play("Drive", 0.2f);
  Step(40);
  EXPECT_EQ(journal, std::vector<std::string>{"Tick:drive"});
}

TEST_F(AnimatorTest, PlayByNameStartsThereAndUnknownNamesChangeNothing) {
  // The second argument is a fraction of the state, as no frame runs in this test and the
  // normalized time reads the same value.
  animator->Play("Drive", 0.25f);
  EXPECT_EQ(animator->CurrentStateName(), "Drive");
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
  EXPECT_TRUE(animator->HasState("Crash"));
  EXPECT_FALSE(animator->HasState("Fly"));
  animator->Play("Fly");
  animator->SetTrigger("Jump");
  animator->SetBool("Play", true);  // a trigger, not a bool
  EXPECT_FALSE(animator->GetBool("Nothing"));
  EXPECT_EQ(animator->CurrentStateName(), "Drive");
  EXPECT_FALSE(animator->GetTrigger("Play"));
  // One warning each comes from Play, SetTrigger, SetBool and GetBool. HasState only asks and adds
  // none.
  EXPECT_EQ(CountLogs(LogKind::Warning), 4);
  EXPECT_TRUE(Logged(LogKind::Warning, "no state 'Fly'"));
  EXPECT_TRUE(Logged(LogKind::Warning, "is a Trigger, not a Bool"));
}

TEST_F(AnimatorTest, SpeedDisabledAndUnscaledTime) {
  animator->SetSpeed(2.0f);
  // Two frames at double speed move a one-second state by 2 * 0.1 * 2 = 0.4.
  Step(2);
  EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-5f);
  animator->SetEnabled(false);
  // A disabled animator keeps its place: the time neither runs on nor goes back to 0.
  Step(5);
  EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-5f);
  animator->SetEnabled(true);
  Time::SetTimeScale(0.0f);
  Step();
  EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-5f);
  // With the time scale still at 0, a frame now counts its full 0.1 s. The animator's speed of 2
  // still applies, so the time goes from 0.4 to 0.6.
  animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Step();
  EXPECT_NEAR(animator->NormalizedTime(), 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, AnEventWithoutAReceiverIsReportedOnce) {
  auto& other = SceneObject::Create("deaf");
  // Runs the same controller on an object without a Receiver. The fixture's own animator steps
  // along, but its events are received and add no warnings.
  auto& deaf = other.AddComponent<Animator>(animator->Controller());
  // In 2.5 passes each event comes up three times, yet a name is reported once.
  Step(25);
  EXPECT_EQ(deaf.CurrentStateName(), "Idle");
  EXPECT_EQ(CountLogs(LogKind::Warning), 2);  // OnIdle and Tick, once each
}

// The name ends up in the test's name, so it must be unique and a valid identifier; the reason has
// to occur somewhere in the error.
struct BadController {
  const char* name;
  const char* json;
  const char* reason;
};
// Picked up by GoogleTest through argument-dependent lookup, so a failing case is shown by its
// name.
void PrintTo(const BadController& c, std::ostream* out) { *out << c.name; }

class AnimatorControllerParseTest : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerParseTest, InvalidControllersAreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(AnimatorController::Parse(nlohmann::json::parse(GetParam().json), error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// A text should break one rule only, or another check may answer first. UnknownTarget, for
// example, has an exit time so that it is not refused as a transition that can never fire. For a
// bad clip inside a controller, the error names the clip and then repeats the clip's own reason.
INSTANTIATE_TEST_SUITE_P(
    Bad, AnimatorControllerParseTest,
    ::testing::Values(
        BadController{"NoStates", R"({"states": []})", "no states"},
        BadController{"TwiceNamed", R"({"states": [{"name": "A"}, {"name": "A"}]})", "used twice"},
        BadController{"UnknownDefault", R"({"states": [{"name": "A"}], "defaultState": "B"})", "'B'"},
        BadController{"UnknownTarget",
                      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
                      "unknown state 'B'"},
        BadController{"UnknownParameter",
                      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                          "conditions": [{"parameter": "Go"}]}]})",
                      "unknown parameter 'Go'"},
        BadController{"ModeOfTheWrongKind",
                      R"({"parameters": [{"name": "Go", "type": "Trigger"}], "states": [{"name": "A"}],
                          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Go", "mode": "Greater"}]}]})",
                      "does not suit"},
        BadController{"NeverFires",
                      R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
                      "neither a condition nor an exit time"},
        BadController{"EventOutsideTheState",
                      R"({"states": [{"name": "A", "events": [{"time": 1.5, "function": "F"}]}]})", "outside 0..1"},
        BadController{"WrongKind", R"({"states": [{"name": 3}]})", "type must be string"},
        BadController{"NotAnObject", R"([1, 2])", "not a JSON object"},
        BadController{"BadClipInside",
                      R"({"clips": [{"name": "A", "wrapMode": "Bounce"}], "states": [{"name": "A", "clip": "A"}]})",
                      "the clip 'A' is not valid: unknown wrap mode 'Bounce'"},
        BadController{"UnnamedClipInside", R"({"clips": [{"length": 1}], "states": [{"name": "A"}]})", "has no name"},
        BadController{"ClipNamedTwice", R"({"clips": [{"name": "A"}, {"name": "A"}], "states": [{"name": "A"}]})",
                      "clip name 'A' is used twice"}),
    [](const auto& info) { return std::string(info.param.name); });

class AnimatorLoadTest : public WorldTest {
 protected:
  AnimatorLoadTest() {
    // The test's name is part of the folder name, so two tests of this fixture do not share files.
    folder_ = std::filesystem::temp_directory_path() /
              ("animator-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "Animators");
    AppPaths::SetResourcesDirectory(folder_);
  }
  ~AnimatorLoadTest() override {
    // The static setting is cleared first, so that later tests do not look into a deleted folder.
    AppPaths::SetResourcesDirectory(std::nullopt);
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary and closes with the statement, which puts the text on disk before
    // Load runs.
    std::ofstream(folder_ / "Animators" / (name + ".json")) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(AnimatorLoadTest, AControllerLoadsFromTheResources) {
  // The same text that AnimatorTest parses directly, here taken through a file and its resource
  // path.
  Write("level", kLevel);
  auto& animator = SceneObject::Create("level").AddComponent<Animator>(AnimatorController::Load("Animators/level"));
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_EQ(CountLogs(LogKind::Error), 0);
}

TEST_F(AnimatorLoadTest, AMissingOrBadFileGivesAnAnimatorWithoutStates) {
  // This one is valid JSON and fails in Parse, as the default state is not among the states; the
  // next fails before that, as text.
  Write("broken", R"({"states": [{"name": "A"}], "defaultState": "B"})");
  Write("garbled", "{ not json");
  for (const char* path : {"Animators/missing", "Animators/broken", "Animators/garbled"}) {
    // Cleared per path, so that an error from the previous file cannot satisfy the check for this
    // one.
    logs_.Clear();
    auto& animator = SceneObject::Create(path).AddComponent<Animator>(AnimatorController::Load(path));
    EXPECT_TRUE(animator.Controller().Empty()) << path;
    EXPECT_EQ(animator.CurrentStateName(), "") << path;
    EXPECT_GE(CountLogs(LogKind::Error), 1) << path;
    // Without states there is nothing to start or switch to, so triggers, Play and frames must all
    // pass without effect.
    animator.SetTrigger("Play");
    animator.Play("Idle");
    world_.StepFrames(3, 0.1);
    EXPECT_EQ(animator.CurrentStateName(), "") << path;
  }
}

}  // namespace
}  // namespace Engine::Testing
