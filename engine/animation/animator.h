#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Engine {

enum class AnimatorUpdateMode {
  Normal,        // scaled time
  UnscaledTime,  // runs through pauses and slow motion
};

// Plays the states of a controller on its object and follows its transitions. Stepped in the frame
// loop's animation phase while active and enabled: time moves, the events passed are called, then
// at most one transition fires (any-state transitions are looked at first, then those of the current
// state, each in file order); the triggers in its conditions are consumed.
//
// A name that the controller does not have is a warning and changes nothing. Without a controller
// (or with one that failed to load) the animator has no states and does nothing.
class Animator : public Behaviour {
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

  // Switches to the state at once, at the normalized time given; its events from there on are called
  // as it plays.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  bool HasState(std::string_view stateName) const;

  // Empty without states.
  const std::string& CurrentStateName() const;
  // Passes of the current state so far: 0.5 halfway through the first, 2.25 a quarter into the third.
  float NormalizedTime() const { return static_cast<float>(normalizedTime_); }
  bool IsInTransition() const { return transitionLeft_ > 0.0f; }

  float Speed() const { return speed_; }
  // Negative speeds read as 0.
  void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // The name of every state entered, by a transition or by Play.
  Event<const std::string&> StateEntered;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;

  struct Value {
    float number = 0.0f;  // floats and ints
    bool flag = false;    // bools and triggers
  };

  void Advance(float unscaledDelta, float scaledDelta);
  void Enter(int state, float normalizedTime);
  void FireEvents(const AnimatorState& state, double from, double to);
  bool TakeTransition(double from, double to);
  bool ExitTimeReached(const AnimatorTransition& transition, double from, double to) const;
  bool Holds(const AnimatorCondition& condition) const;
  Value* Find(std::string_view name, AnimatorParameterType type, const char* operation);
  const Value* Find(std::string_view name, AnimatorParameterType type, const char* operation) const;

  AnimatorController controller_;
  std::vector<Value> values_;
  int state_ = -1;
  double normalizedTime_ = 0.0;
  bool justEntered_ = false;
  unsigned entries_ = 0;  // counts state entries, so a walk notices that a callback switched state
  float transitionLeft_ = 0.0f;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  std::set<std::string> unreceivedEvents_;  // warned about once each
};

}  // namespace Engine
