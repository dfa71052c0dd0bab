/*
 * Checks how a sequence places tweens, intervals, callbacks and other sequences on one timeline
 * and drives them through loops, restarts and kills. The tests build a sequence, step the world in
 * frames of 0.1 s and compare the fixture's value, local floats, transforms or the journal with
 * what the timeline should show at that moment. Several children write to the same value, so a
 * wrong start or order shows up in the numbers. The entries must be in place before the sequence
 * first runs, and later ones are refused with an error.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_functions.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_test_support.h"

namespace Engine::Testing {
namespace {

// Leaves room for the rounding of float values reached by adding up frames.
constexpr float kNear = 1e-4f;

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendedTweensRunOneAfterTheOtherFromWhereTheLastEnded) {
  auto sequence = Sequence::Create().Append(Linear(5.0f, 0.5f)).Append(Linear(10.0f, 0.5f));
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
  // The second child reads its start when its turn comes, so frame 6 gives 5 + 5 * 0.2 = 6. Had it
  // read 0 when it was appended, that frame would give 2.
  const float expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (float want : expected) {
    Step();
    EXPECT_NEAR(value, want, kNear);
  }
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertLandWhereTheyShould) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  // The getter and setter hold a reference to the float, so the float must outlive the stepping.
  // The linear ease makes the table's values plain fractions of the duration.
  auto tweenOf = [](float& v, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration).SetEase(Ease::Linear);
  };
  // Append goes to the end of the timeline, Join shares the start of the tween appended last, and
  // Insert takes a time of its own. The length is the latest end, here that of the inserted tween.
  auto sequence = Sequence::Create()
                      .AppendInterval(0.2f)
                      .Append(tweenOf(a, 0.4f))  // 0.2 .. 0.6
                      .Join(tweenOf(b, 0.2f))    // 0.2 .. 0.4
                      .Insert(0.5f, tweenOf(c, 0.5f));  // 0.5 .. 1.0
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
  struct Expect {
    int frame;
    float a, b, c;
  };
  // At frame 3, 0.3 s, a has run 0.1 of its 0.4 s and b 0.1 of its 0.2 s, giving 0.25 and 0.5. At
  // frame 6, c has run 0.1 of 0.5 s, giving 0.2.
  const Expect table[] = {{2, 0.0f, 0.0f, 0.0f}, {3, 0.25f, 0.5f, 0.0f}, {4, 0.5f, 1.0f, 0.0f},
                          {5, 0.75f, 1.0f, 0.0f}, {6, 1.0f, 1.0f, 0.2f}, {10, 1.0f, 1.0f, 1.0f}};
  int frame = 0;
  for (const auto& row : table) {
    // The table holds absolute frames, so only the difference from the row before is stepped.
    Step(row.frame - frame);
    frame = row.frame;
    EXPECT_NEAR(a, row.a, kNear) << "frame " << frame;
    EXPECT_NEAR(b, row.b, kNear) << "frame " << frame;
    EXPECT_NEAR(c, row.c, kNear) << "frame " << frame;
  }
}

TEST_F(SequenceTest, CallbacksFireWhenTheTimelinePassesThemInOrder) {
  auto first = Linear(1.0f, 0.2f).OnStart(Note("a start")).OnComplete(Note("a complete"));
  Sequence::Create()
      .InsertCallback(0.0f, Note("at 0"))
      .Append(first)
      .AppendCallback(Note("after a"))
      .AppendInterval(0.2f)
      .AppendCallback(Note("end"))
      .OnComplete(Note("sequence complete"));
  // At 0.2 s the child ends and the callback behind it falls due at the same moment; the child's
  // own completion comes first.
  Step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"at 0", "a start", "a complete", "after a"}));
  // 0.3 s lies inside the interval, so nothing is added until the end at 0.4 s.
  Step();
  EXPECT_EQ(journal.size(), 4u);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"at 0", "a start", "a complete", "after a", "end",
                                               "sequence complete"}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndCallEachCallbackOncePerPass) {
  int calls = 0;
  auto sequence = Sequence::Create()
                      .Append(Linear(1.0f, 0.2f))
                      .Append(Linear(2.0f, 0.2f))
                      .AppendCallback([&] { ++calls; })
                      .SetLoops(3);
  // The callback sits at 0.4 s, the very end of a pass. It must fire on frame 4 and not once more
  // when the next pass begins.
  Step(4);
  EXPECT_NEAR(value, 2.0f, kNear);
  EXPECT_EQ(calls, 1);
  Step();
  EXPECT_NEAR(value, 0.5f, kNear);  // back at the first child's start
  Step(3);
  EXPECT_EQ(calls, 2);
  Step(4);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  Sequence::Create().Append(Linear(1.0f, 0.2f)).Append(Linear(2.0f, 0.2f)).SetLoops(2, LoopType::Yoyo);
  // On the way back the second child runs from 2 to 1 before the first runs from 1 to 0, so two
  // loops finish at the start value.
  const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f};
  for (float want : expected) {
    Step();
    EXPECT_NEAR(value, want, kNear);
  }
}

TEST_F(SequenceTest, KillingWithCompleteLeavesEveryChildAtItsEnd) {
  auto& object = SceneObject::Create("pulse");
  auto& t = object.Transform();
  auto sequence = Sequence::Create()
                      .Append(Tween::Scale(t, 2.0f, 0.4f).SetLoops(2, LoopType::Yoyo))
                      .Append(Tween::MoveLocal(t, Vector3{0, 3, 0}, 0.4f))
                      .SetLoops(-1);
  Step(3);
  // Completing an endless sequence finishes the pass in progress. At 0.3 s the pulse is still
  // growing and the move has not begun, yet the pulse must end back at scale 1 and the move at its
  // target.
  sequence.Kill(true);
  EXPECT_EQ(t.LocalScale(), Vector3{1.0f});
  EXPECT_EQ(t.LocalPosition(), (Vector3{0, 3, 0}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, DelayedParallelPulsesRepeatForever) {
  // Elements pulse one after another, then rest; the whole repeats without end.
  std::vector<Transform*> elements;
  auto sequence = Sequence::Create();
  for (int i = 0; i < 3; ++i) {
    auto& element = SceneObject::Create("element").Transform();
    elements.push_back(&element);
    sequence.Insert(0.0f, Tween::Scale(element, 1.5f, 0.2f)
                              .SetLoops(2, LoopType::Yoyo)
                              .SetEase(Ease::InSine)
                              .SetDelay(0.2f * static_cast<float>(i)));
  }
  sequence.Append(Tween::Scale(*elements[0], 1.0f, 0.3f)).SetLoops(-1);
  // The last pulse waits 0.4 s and takes two loops of 0.2 s, ending at 0.8 s; the appended tween
  // adds 0.3 s. The argument false asks for one pass, as the whole has no end.
  EXPECT_NEAR(sequence.Duration(false), 1.1f, kNear);
  // At 0.2 s the first element is at the top of its pulse, while the second has just used up its
  // delay.
  Step(2);
  EXPECT_NEAR(elements[0]->LocalScale().x, 1.5f, kNear);
  EXPECT_EQ(elements[1]->LocalScale(), Vector3{1.0f});
  Step(2);
  EXPECT_NEAR(elements[1]->LocalScale().x, 1.5f, kNear);
  // Eleven frames are 1.1 s, one full pass, so the second element is at its peak again.
  Step(11);  // one whole loop later
  EXPECT_NEAR(elements[1]->LocalScale().x, 1.5f, kNear);
  EXPECT_EQ(sequence.CompletedLoops(), 1);
}

TEST_F(SequenceTest, EntriesAddedTooLateOrTwiceAreRefused) {
  auto used = Linear(1.0f, 0.2f);
  auto other = Sequence::Create().Append(used);
  auto sequence = Sequence::Create().Append(used);  // already in another sequence
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.0f);
  auto ran = Linear(1.0f, 0.2f);
  // This frame lets the sequence begin and lets the free tween run by itself, which makes both
  // unfit for what follows.
  Step();
  sequence.Append(ran);  // already ran, and the sequence has begun
  sequence.Append(Linear(1.0f, 0.2f));
  sequence.Append(Linear(1.0f, 0.2f).SetLoops(-1));
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.0f);
  // One error for each refused entry: the tween used twice, the one that ran, the late one and the
  // late endless one.
  EXPECT_EQ(CountLogs(LogKind::Error), 4);
}

TEST_F(SequenceTest, ATweenInsideASequenceIsDrivenByItAlone) {
  auto child = Linear(1.0f, 0.4f);
  auto sequence = Sequence::Create().Append(child);
  // Once appended, the child no longer counts as a tween of its own.
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  child.SetLoops(3);  // timing is fixed inside a sequence
  EXPECT_TRUE(Logged(LogKind::Warning, "inside a sequence"));
  sequence.Pause();
  // Playing the child does not move it while its parent is paused.
  child.Play();
  Step(2);
  EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(SequenceTest, ADestroyedChildTargetEndsTheSequenceSilently) {
  auto& object = SceneObject::Create("moved");
  auto sequence = Sequence::Create()
                      .Append(Linear(1.0f, 0.2f))
                      .Append(Tween::Move(object.Transform(), Vector3{1, 0, 0}, 0.2f))
                      .AppendCallback(Note("callback"))
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
  Step();
  Destroy(object);
  Step(5);
  EXPECT_FALSE(sequence.IsActive());
  // The target goes before its tween has begun, and the whole sequence ends with it. Not even the
  // kill callback runs.
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
  auto inner = Sequence::Create().Append(Linear(1.0f, 0.2f)).Append(Linear(0.0f, 0.2f));
  float after = 0.0f;
  Sequence::Create().Append(inner).Append(
      Tween::To([&] { return after; }, [&](float v) { after = v; }, 1.0f, 0.2f).SetEase(Ease::Linear));
  Step(2);
  EXPECT_NEAR(value, 1.0f, kNear);
  // The inner sequence takes 0.4 s as a single entry, so the tween behind it is still exactly at
  // its start on frame 4.
  Step(2);
  EXPECT_NEAR(value, 0.0f, kNear);
  EXPECT_FLOAT_EQ(after, 0.0f);
  Step(2);
  EXPECT_NEAR(after, 1.0f, kNear);
}

TEST_F(SequenceTest, RestartShowsTheStartAndPlaysAgain) {
  // Without this the sequence would be killed at its end and the handle would have nothing left to
  // restart.
  auto sequence = Sequence::Create().Append(Linear(1.0f, 0.2f)).Append(Linear(2.0f, 0.2f)).SetAutoKill(false);
  Step(4);
  sequence.Restart();
  // Restart writes the start value at once, before another frame is stepped.
  EXPECT_NEAR(value, 0.0f, kNear);
  Step(3);
  EXPECT_NEAR(value, 1.5f, kNear);
}

}  // namespace
}  // namespace Engine::Testing
