#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_behaviour.h"
#include "engine/animation/animation_channels.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/event.h"

namespace Engine {

enum class AnimatorUpdateMode {
  Normal,        // scaled time
  UnscaledTime,  // runs through pauses and slow motion
};

// Plays the states of a controller on its object and follows its transitions. Stepped in the frame
// loop's animation phase while active and enabled: time moves, the events passed are called in time
// order, at most one transition fires (any-state transitions are looked at first, then those of the
// current state, each in file order; the triggers in its conditions are consumed), then the clips
// are sampled and written on the object and its children. Over a transition's duration the pose
// blends from the state left, which plays on meanwhile, into the state entered; a transition that
// interrupts a blend starts from the pose as it stands.
//
// A name that the controller does not have is a warning and changes nothing. Without a controller
// (or with one that failed to load) the animator has no states and does nothing.
class Animator : public AnimatedBehaviour {
 public:
  Animator() = default;
  explicit Animator(AnimatorController controller);
  Animator(const Animator& other) = default;

  // Parameters back to their defaults, the default state from its start.
  void SetController(AnimatorController controller);
  const AnimatorController& Controller() const { return controller_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Switches to the state at once (no blend), at the normalized time given; its events from there on
  // are called as it plays.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  bool HasState(std::string_view stateName) const;

  // Empty without states.
  const std::string& CurrentStateName() const;
  // Passes of the current state so far: 0.5 halfway through the first, 2.25 a quarter into the third.
  float NormalizedTime() const { return static_cast<float>(normalizedTime_); }
  bool IsInTransition() const { return transitionLeft_ > 0.0f; }
  // Seconds one pass of the current state lasts at speed 1; 0 without states.
  float CurrentStateLength() const;

  // Looks the clips' paths up again (objects below the animator were replaced).
  void Rebind() { channels_.Rebind(); }

  float Speed() const { return speed_; }
  // Negative speeds read as 0.
  void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // The name of every state entered, by a transition or by Play.
  Event<const std::string&> StateEntered;

 protected:
  void Advance(float unscaledDelta, float scaledDelta) override;

 private:
  struct Value {
    float number = 0.0f;  // floats and ints
    bool flag = false;    // bools and triggers
  };
  // A state's normalized time over one step; no state when `state` is -1.
  struct Span {
    int state = -1;
    double from = 0.0;
    double to = 0.0;
  };

  void Enter(int state, float normalizedTime);
  double Stepped(int state, double from, float delta) const;
  void FireEvents(const Span& source, const Span& current);
  bool TakeTransition(double from, double to);
  void WritePose();
  void SampleState(int state, double normalizedTime, int side);
  bool ExitTimeReached(const AnimatorTransition& transition, double from, double to) const;
  bool Holds(const AnimatorCondition& condition) const;
  Value* Find(std::string_view name, AnimatorParameterType type, const char* operation);
  const Value* Find(std::string_view name, AnimatorParameterType type, const char* operation) const;

  AnimatorController controller_;
  std::vector<Value> values_;
  int state_ = -1;
  double normalizedTime_ = 0.0;
  bool justEntered_ = false;
  // Counts state entries and controller changes, so a walk notices that a callback switched state.
  unsigned entries_ = 0;
  float transitionLeft_ = 0.0f;
  float transitionDuration_ = 0.0f;
  int sourceState_ = -1;  // the state a blend leaves, playing on; -1 when the blend starts from a still pose
  double sourceTime_ = 0.0;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  AnimationEventSender events_;
  AnimationChannels channels_;
  std::vector<PassedEvent> passed_;  // reused by every step
};

}  // namespace Engine
