/*
 * Checks single tweens: their timing, loops, callbacks, control calls, targets and the kinds of
 * value they move. A typical test starts a tween on the fixture's value, steps the world in frames
 * of 0.1 s and compares the value and the journal of callbacks with numbers worked out by hand.
 * Tweens are stepped by the world they were made in, so nothing moves until a frame runs, except
 * where a call such as Goto or Complete writes a value at once. Loop and kill behaviour are tested
 * through tables of parameters.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/scene/scene_functions.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_test_support.h"

namespace Engine::Testing {
namespace {

constexpr float kNear = 1e-4f;

TEST_F(TweenTest, AFadeReachesItsEndOnTheFrameItsDurationRunsOut) {
  auto fade = Linear(1.0f, 0.5f).OnComplete(Note("complete"));
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  for (int frame = 0; frame < 5; ++frame) {
    // Completion must not show early: after frame 4 the value is 0.8 and the tween is still
    // running.
    EXPECT_FALSE(fade.IsComplete()) << "before frame " << frame + 1;
    Step();
    EXPECT_NEAR(value, expected[frame], kNear) << "frame " << frame + 1;
  }
  EXPECT_EQ(journal, std::vector<std::string>{"complete"});
  EXPECT_FALSE(fade.IsActive());  // killed once complete
  Step(3);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TweenTest, DurationsThatAreNotExactInBinaryStillEndOnTheirFrame) {
  // Three frames of 0.1 added as doubles make about 0.30000000000000004, while 0.3f holds about
  // 0.300000012. A bare comparison of the two would let the tween live for a fourth frame.
  auto fade = Linear(1.0f, 0.3f);
  Step(2);
  EXPECT_TRUE(fade.IsActive());
  Step();
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
  // Made without the Linear helper, which would set an ease of its own.
  Tween::To(Get(), Set(), 1.0f, 1.0f);
  Step(2);  // t = 0.2: 1 - 0.8^2
  EXPECT_NEAR(value, 0.36f, kNear);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayRunsOut) {
  auto tween = Linear(1.0f, 0.4f).SetDelay(0.2f).OnStart(Note("start"));
  value = 0.5f;
  // Halfway through the delay the tween must not write, or the value set from outside would be
  // lost.
  Step();
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_TRUE(journal.empty());
  value = 0.2f;  // changed during the delay: this is where it starts
  Step();
  EXPECT_EQ(journal, std::vector<std::string>{"start"});
  EXPECT_NEAR(value, 0.2f, kNear);
  // Two frames are half of the 0.4 s, so the value is halfway from 0.2 to 1, at 0.6. A start of 0
  // read at creation would give 0.5.
  Step(2);
  EXPECT_NEAR(value, 0.6f, kNear);
  Step(2);
  EXPECT_NEAR(value, 1.0f, kNear);
  EXPECT_FALSE(tween.IsActive());
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  // value after frames 1..12 of a 0.4 s tween from 0 to 1 stepped at 0.1 s
  std::vector<float> values;
  // Counts the loops that end within the frames listed, the last one included: 12 frames at 4 per
  // loop make 3.
  int stepCompletes;
};
// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// place of its raw bytes.
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsLandOnTheExpectedValues) {
  const auto& loop = GetParam();
  int steps = 0;
  int completes = 0;
  auto tween = Linear(1.0f, 0.4f)
                   .SetLoops(loop.loops, loop.type)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
  // The length of the list sets how many frames run. The case of two yoyo loops lists two frames
  // beyond its end, to show that the finished tween leaves the value at 0.
  for (std::size_t frame = 0; frame < loop.values.size(); ++frame) {
    Step();
    EXPECT_NEAR(value, loop.values[frame], kNear) << "frame " << frame + 1;
  }
  EXPECT_EQ(steps, loop.stepCompletes);
  // An endless tween completes its loops but not itself, so it stays active.
  EXPECT_EQ(completes, loop.loops < 0 ? 0 : 1);
  EXPECT_EQ(tween.IsActive(), loop.loops < 0);
}

// The lambda at the end turns the case name into part of the test name, so names must be unique
// and hold nothing but letters, digits and underscores. A yoyo ends at 1 after an odd number of
// loops and back at 0 after an even one.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(
        LoopCase{"Restart", LoopType::Restart, 3,
                 {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 3},
        LoopCase{"Yoyo", LoopType::Yoyo, 3,
                 {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 3},
        LoopCase{"YoyoTwiceEndsAtTheStart", LoopType::Yoyo, 2,
                 {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f}, 2},
        LoopCase{"EndlessRestart", LoopType::Restart, -1,
                 {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 3},
        LoopCase{"EndlessYoyo", LoopType::Yoyo, -1,
                 {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, AStepPastSeveralLoopsCountsEveryLoop) {
  int steps = 0;
  Linear(1.0f, 0.02f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  Step();  // 0.1 s: five loops of 0.02 s
  // The fifth loop ends right at the edge of the frame and has to count in this step, not in the
  // next.
  EXPECT_EQ(steps, 5);
}

// The expected value and journal after a kill three frames into a tween of one second: 0.3 if it
// is merely stopped, 1 if it is completed first. When both callbacks run, completion comes before
// the kill.
struct KillCase {
  const char* name;
  bool complete;
  float value;
  std::vector<std::string> journal;
};
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, KillingCompletesOnlyWhenAsked) {
  auto tween = Linear(1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
  Step(3);
  tween.Kill(GetParam().complete);
  EXPECT_NEAR(value, GetParam().value, kNear);
  EXPECT_EQ(journal, GetParam().journal);
  EXPECT_FALSE(tween.IsActive());
  // Two more seconds would carry a tween that was still alive to its end, so an unchanged value
  // and journal show that it stopped.
  Step(20);
  EXPECT_NEAR(value, GetParam().value, kNear);
  EXPECT_EQ(journal, GetParam().journal);
  tween.Kill(true);  // a second kill does nothing
  EXPECT_EQ(journal, GetParam().journal);
}

INSTANTIATE_TEST_SUITE_P(Kill, TweenKillTest,
                         ::testing::Values(KillCase{"WithoutCompleting", false, 0.3f, {"kill"}},
                                           KillCase{"Completing", true, 1.0f, {"complete", "kill"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, CallbacksComeInOrder) {
  Linear(1.0f, 0.2f)
      .SetLoops(2)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnStepComplete(Note("step"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  Step(4);
  // Each loop lasts two frames. A loop's end is reported after that frame's update, and completion
  // and kill follow once, after the last loop.
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                               "complete", "kill"}));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  float scaled = 0.0f;
  Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
  auto unscaled = Linear(1.0f, 0.5f).SetUpdate(true);
  // Set after both tweens were made, so the scale must be taken into account while stepping, not
  // at creation.
  Time::SetTimeScale(0.0f);
  Step(5);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FALSE(unscaled.IsActive());
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScale) {
  auto tween = Linear(1.0f, 1.0f);
  Time::SetTimeScale(0.5f);
  Step(4);
  EXPECT_NEAR(value, 0.2f, kNear);
  // Elapsed time is counted in scaled seconds: 4 frames * 0.1 * 0.5 = 0.2.
  EXPECT_NEAR(tween.Elapsed(), 0.2f, kNear);
}

// Writes into itself: a callback after its destruction would be a use after free.
class Fader : public Behaviour {
 public:
  float alpha = 0.0f;
};

TEST_F(TweenTest, DestroyingTheTargetEndsTheTweenWithoutCallbacks) {
  auto& object = SceneObject::Create("faded");
  auto& fader = object.AddComponent<Fader>();
  // The getter and setter are plain lambdas that say nothing about their owner. SetTarget ties the
  // tween to the component whose field they write, so that it ends with that component. The move
  // below needs no such call.
  auto fade = Tween::To([&fader] { return fader.alpha; }, [&fader](float a) { fader.alpha = a; }, 1.0f, 1.0f)
                  .SetTarget(fader)
                  .OnUpdate(Note("update"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
  auto move = Tween::Move(object.Transform(), Vector3{1, 2, 3}, 1.0f).OnKill(Note("move kill"));
  Step(2);
  // Drops the updates of the first two frames, so that what follows shows just the calls made
  // after Destroy.
  journal.clear();
  Destroy(object);
  Step();  // destroyed at the end of this frame
  Step(10);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(journal, std::vector<std::string>{"update"});  // from the frame before the destruction
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetReachesTheObjectAndItsComponentsOnly) {
  auto& a = SceneObject::Create("a");
  auto& b = SceneObject::Create("b");
  auto moveA = Tween::Move(a.Transform(), Vector3{1, 0, 0}, 1.0f);
  auto scaleA = Tween::Scale(a.Transform(), 2.0f, 1.0f);
  auto moveB = Tween::Move(b.Transform(), Vector3{1, 0, 0}, 1.0f);
  // The tweens belong to the object's Transform, yet they are found through the object itself. The
  // result is the number killed, and the argument true sends them to their ends first.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_TRUE(moveB.IsActive());
  EXPECT_EQ(a.Transform().Position(), (Vector3{1, 0, 0}));
  EXPECT_EQ(a.Transform().LocalScale(), Vector3{2.0f});
  EXPECT_EQ(b.Transform().Position(), Vector3{0.0f});
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
  auto tween = Linear(1.0f, 1.0f);
  Step(2);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  // Paused frames are not made up for later: the value holds at 0.2, and three more frames of play
  // bring it to 0.5.
  Step(5);
  EXPECT_NEAR(value, 0.2f, kNear);
  tween.Play();
  Step(3);
  EXPECT_NEAR(value, 0.5f, kNear);
  tween.TogglePause();
  Step();
  EXPECT_NEAR(value, 0.5f, kNear);
}

TEST_F(TweenTest, RewindShowsTheStartAndRestartPlaysAgain) {
  // A start other than 0 tells a return to the start that was read apart from a plain reset to
  // zero.
  value = 0.1f;
  auto tween = Linear(1.0f, 1.0f).OnStart(Note("start"));
  Step(5);
  // Rewind writes the start value and also pauses, so the next three frames change nothing.
  tween.Rewind();
  EXPECT_NEAR(value, 0.1f, kNear);
  EXPECT_FALSE(tween.IsPlaying());
  Step(3);
  EXPECT_NEAR(value, 0.1f, kNear);
  tween.Restart();
  Step(2);
  EXPECT_NEAR(value, 0.1f + 0.9f * 0.2f, kNear);  // the start read the first time is kept
  // The start callback runs again after a restart, although the start value is not read a second
  // time.
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "start"}));
}

TEST_F(TweenTest, ACompletedTweenKeptAliveCanBeRestarted) {
  auto tween = Linear(1.0f, 0.2f).SetAutoKill(false).OnComplete(Note("complete"));
  // One frame more than the tween needs. It stays alive but no longer plays, and it reports its
  // completion a single time.
  Step(3);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  tween.Restart();
  Step();
  EXPECT_NEAR(value, 0.5f, kNear);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsTheLoopInProgress) {
  auto tween = Linear(1.0f, 0.4f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
  Step(6);  // second loop, going back: 0.5
  tween.Complete();
  // The loop in progress was heading back to 0, so that is where completing leaves the value, not
  // at 1.
  EXPECT_NEAR(value, 0.0f, kNear);
  EXPECT_EQ(journal, std::vector<std::string>{"complete"});
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ElapsedDurationAndProgress) {
  auto tween = Linear(1.0f, 0.4f).SetLoops(3).SetDelay(0.5f);
  // The length covers all three loops, 3 * 0.4 s, and leaves the delay out.
  EXPECT_FLOAT_EQ(tween.Duration(), 1.2f);
  EXPECT_FLOAT_EQ(tween.Duration(false), 0.4f);
  Step(5);  // the delay
  EXPECT_NEAR(tween.Elapsed(), 0.0f, kNear);
  // 0.6 s after the delay the tween is 0.2 s into its second loop and at 0.6 / 1.2 = 0.5 of the
  // whole.
  Step(6);
  EXPECT_NEAR(tween.Elapsed(), 0.6f, kNear);
  EXPECT_NEAR(tween.Elapsed(false), 0.2f, kNear);
  EXPECT_NEAR(tween.Progress(), 0.5f, kNear);
  EXPECT_EQ(tween.CompletedLoops(), 1);
  EXPECT_FLOAT_EQ(tween.Delay(), 0.5f);
}

TEST_F(TweenTest, GotoJumpsWithinTheTimeline) {
  auto tween = Linear(1.0f, 1.0f);
  tween.Pause();
  tween.Goto(0.75f);
  EXPECT_NEAR(value, 0.75f, kNear);
  EXPECT_FALSE(tween.IsPlaying());
  // The second argument makes the paused tween play on, so one frame takes it from 0.25 to 0.35.
  tween.Goto(0.25f, true);
  Step();
  EXPECT_NEAR(value, 0.35f, kNear);
}

TEST_F(TweenTest, ATweenMadeInUpdateMovesThatFrameAndOneMadeInTheAnimationPhaseWaits) {
  auto& object = SceneObject::Create("maker");
  auto& maker = object.AddComponent<Recorder>(nullptr, "maker");
  float second = 0.0f;
  maker.onUpdate = [&](Recorder&) {
    // Update runs on every frame; this keeps it from making another tween on the second.
    if (maker.updates != 1) return;
    // The start callback runs while the tweens are being stepped, so the tween made inside it
    // arrives during that phase. It gets its first step on the next frame.
    Linear(1.0f, 1.0f).OnStart([&] {
      Tween::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
  };
  Step();
  EXPECT_NEAR(value, 0.1f, kNear);
  EXPECT_FLOAT_EQ(second, 0.0f);
  Step();
  EXPECT_NEAR(second, 0.1f, kNear);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
  value = 2.0f;
  Linear(3.0f, 0.2f).SetRelative();
  Step(2);
  // The end is 2 + 3 = 5; an absolute end would stop at 3.
  EXPECT_NEAR(value, 5.0f, kNear);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  auto tween = Linear(1.0f, 0.2f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete(Note("complete"));
  float other = 0.0f;
  Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.2f);
  Step(2);
  // One exception is logged for each of the two frames. Neither keeps the tween from completing
  // nor the other tween from being stepped.
  EXPECT_EQ(CountLogs(LogKind::Exception), 2);
  EXPECT_EQ(journal, std::vector<std::string>{"complete"});
  EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(TweenTest, KillingItselfFromACallbackIsSafe) {
  // Declared before it is assigned because the callback captures the handle by reference and needs
  // it once the tween runs.
  Tween tween;
  tween = Linear(1.0f, 1.0f).OnUpdate([&] { tween.Kill(); }).OnKill(Note("kill"));
  Step(3);
  // The kill comes in the first update, after the value was written, and does not complete the
  // tween, so 0.1 remains.
  EXPECT_NEAR(value, 0.1f, kNear);
  EXPECT_EQ(journal, std::vector<std::string>{"kill"});
}

TEST_F(TweenTest, AnEmptyHandleIgnoresEverything) {
  // A handle that belongs to no tween: calls on it do nothing and queries give false or zero.
  Tween none;
  none.Play();
  none.Kill(true);
  none.Complete();
  EXPECT_FALSE(none.IsActive());
  EXPECT_FLOAT_EQ(none.Progress(), 0.0f);
}

TEST_F(TweenTest, DelayedCallFiresOnce) {
  Tween::DelayedCall(0.25f, Note("called"));
  // 0.25 s falls between frames 2 and 3, so the call comes on frame 3. The five frames after that
  // show that it does not repeat.
  Step(2);
  EXPECT_TRUE(journal.empty());
  Step();
  Step(5);
  EXPECT_EQ(journal, std::vector<std::string>{"called"});
}

TEST_F(TweenTest, TransformTweensReachTheirEnds) {
  auto& parent = SceneObject::Create("parent");
  parent.Transform().SetPosition(Vector3{10, 0, 0});
  auto& child = SceneObject::Create("child");
  child.Transform().SetParent(&parent.Transform(), false);
  Tween::RotateLocal(parent.Transform(), Vector3{0, 0, 50}, 0.3f);
  Tween::Scale(parent.Transform(), Vector3{2, 3, 4}, 0.3f);
  // Made last, so stepped last: the parent has its final pose when the child's world end is set.
  Tween::Move(child.Transform(), Vector3{0, 5, 0}, 0.3f);
  Step(3);
  EXPECT_TRUE(Vectors::Approximately(child.Transform().Position(), Vector3{0, 5, 0}));
  EXPECT_NEAR(parent.Transform().LocalEulerAngles().z, 50.0f, 1e-3f);
  EXPECT_EQ(parent.Transform().LocalScale(), (Vector3{2, 3, 4}));
}

TEST_F(TweenTest, FastRotationsTakeTheShortWayAndBeyond360TheWrittenOne) {
  auto& fast = SceneObject::Create("fast");
  auto& beyond = SceneObject::Create("beyond");
  // 270 degrees is the same pose as -90, so the short way passes -45 at the halfway point, read
  // back as 315. The other mode turns through the full 270 and is at 135 by then.
  Tween::Rotate(fast.Transform(), Vector3{0, 270, 0}, 1.0f).SetEase(Ease::Linear);
  Tween::Rotate(beyond.Transform(), Vector3{0, 270, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Step(5);
  EXPECT_NEAR(fast.Transform().EulerAngles().y, 315.0f, 1e-2f);  // -90 the short way, halfway
  EXPECT_NEAR(beyond.Transform().EulerAngles().y, 135.0f, 1e-2f);
}

TEST_F(TweenTest, ASeededShakeRepeatsStaysWithinItsStrengthAndEndsWhereItBegan) {
  auto& object = SceneObject::Create("shaken");
  object.Transform().SetLocalPosition(Vector3{1, 2, 3});
  auto run = [&] {
    // The seed stays in force for both the making and the stepping of the shake, so both runs draw
    // the same numbers whenever they are drawn. This is what allows the paths to be compared
    // exactly.
    Random::SeededScope seed(7);
    Tween::ShakePosition(object.Transform(), 1.0f, Vector3{0.5f, 0.5f, 0.0f});
    std::vector<Vector3> path;
    for (int i = 0; i < 10; ++i) {
      world_.StepFrame(0.1);
      path.push_back(object.Transform().LocalPosition());
    }
    return path;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
  bool moved = false;
  // Leaves out the last frame, where the shake has settled and the offset is zero; that pose is
  // checked by itself below.
  for (std::size_t i = 0; i + 1 < first.size(); ++i) {
    const Vector3 offset = first[i] - Vector3{1, 2, 3};
    moved = moved || glm::length(offset) > 0.01f;
    EXPECT_LE(std::abs(offset.x), 0.5f + kNear);
    // The strength counts per axis, so an axis given 0 must not move at all.
    EXPECT_FLOAT_EQ(offset.z, 0.0f);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(first.back(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, APunchSwingsOutAndSettlesOnTheStart) {
  auto& object = SceneObject::Create("punched");
  Tween::PunchScale(object.Transform(), Vector3{0.5f}, 1.0f, 2, 0.5f);
  float highest = 1.0f;
  float lowest = 1.0f;
  for (int i = 0; i < 20; ++i) {
    // Half the usual frame length, so that the swings are sampled finely enough to catch their
    // highest and lowest points.
    world_.StepFrame(0.05);
    highest = std::max(highest, object.Transform().LocalScale().x);
    lowest = std::min(lowest, object.Transform().LocalScale().x);
  }
  EXPECT_GT(highest, 1.2f);
  EXPECT_LT(lowest, 1.0f);
  EXPECT_GT(lowest, 0.8f);  // the swing back is halved
  EXPECT_EQ(object.Transform().LocalScale(), Vector3{1.0f});
}

TEST_F(TweenTest, EveryValueKindInterpolates) {
  Vector2 v2{0.0f};
  Vector3 v3{0.0f};
  Vector4 v4{0.0f};
  Color color = Color::Black();
  Quat rotation = Quaternion::Identity();
  Tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, 4}, 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{2, 4, 6}, 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{2, 4, 6, 8}, 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color::White(), 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return rotation; }, [&](Quat q) { rotation = q; }, Quaternion::Euler(0, 90, 0), 1.0f)
      .SetEase(Ease::Linear);
  // Half of the duration under a linear ease, so every part should be midway between its ends.
  // Alpha is 1 at both ends and stays there.
  Step(5);
  EXPECT_EQ(v2, (Vector2{1, 2}));
  EXPECT_EQ(v3, (Vector3{1, 2, 3}));
  EXPECT_EQ(v4, (Vector4{1, 2, 3, 4}));
  EXPECT_NEAR(color.r, 0.5f, kNear);
  EXPECT_FLOAT_EQ(color.a, 1.0f);
  // Compared by the angle between them, as a quaternion and its negative stand for the same
  // rotation.
  EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, AnAnimationCurveShapesTheProgress) {
  AnimationCurve curve({Keyframe{0, 0, 0, 0}, Keyframe{2, 1, 0, 0}});  // stretched over the duration
  Linear(1.0f, 1.0f).SetEase(curve);
  Step(5);
  // The curve's keys run from 0 to 2 while the tween lasts 1 s, so 0.5 s into the tween reads the
  // curve at 1.
  EXPECT_NEAR(value, curve.Evaluate(1.0f), kNear);
  EXPECT_NEAR(value, 0.5f, kNear);
}

TEST_F(TweenTest, EachWorldHasItsOwnTweens) {
  Linear(1.0f, 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  {
    // While this world lives, new tweens and the active count belong to it. The outer world's
    // tween is neither counted nor stepped until the block ends.
    World inner;
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    float other = 0.0f;
    // Lasts a single frame, so it has ended before the float it writes leaves scope, which happens
    // ahead of the world.
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f);
    inner.StepFrame(0.1);
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
  }
  Step();
  EXPECT_GT(value, 0.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

}  // namespace
}  // namespace Engine::Testing
