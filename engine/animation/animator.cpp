/*
 * Moves a state machine through time and turns its current state into a pose. Each Advance steps
 * the state being left and the current one, calls the events both passed, looks for one transition
 * and then samples the clips through the channels. Parameters set from outside wait in values_
 * until a transition's conditions read them. Event receivers, StateEntered handlers and pose
 * writes can call back into the animator, so a step compares entries_ to learn whether the state
 * it was working on has been replaced.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/ref.h"

namespace Engine {

namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "";
}

// CurrentStateName returns a reference, so the empty name has to outlive the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

Animator::Animator(AnimatorController controller) { SetController(std::move(controller)); }

// Rebuilds values_ in the order of the controller's parameters; Find and Holds rely on both
// sharing one index.
void Animator::SetController(AnimatorController controller) {
  controller_ = std::move(controller);
  values_.clear();
  for (const auto& parameter : controller_.Parameters()) {
    Value value;
    value.number = parameter.type == AnimatorParameterType::Int ? static_cast<float>(parameter.defaultInt)
                                                                  : parameter.defaultFloat;
    value.flag = parameter.defaultBool;
    values_.push_back(value);
  }
  // With an empty controller the state stays -1, on which Advance and WritePose return at once.
  state_ = -1;
  normalizedTime_ = 0.0;
  transitionLeft_ = 0.0f;
  sourceState_ = -1;
  channels_.Clear();
  for (const auto& state : controller_.States()) channels_.Add(state.clip);
  // Counted here as well as in Enter, so that a step under way notices the change even when the
  // new controller has no state to enter.
  ++entries_;
  if (!controller_.Empty()) Enter(controller_.DefaultState(), 0.0f);
}

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, const char* operation) const {
  const int index = controller_.ParameterIndex(name);
  if (index < 0) {
    Console::Warning(std::string("Animator.") + operation + ": '" + GameObject().Name() + "' has no parameter '" +
                         std::string(name) + "'",
                     this);
    return nullptr;
  }
  const auto& parameter = controller_.Parameters()[static_cast<std::size_t>(index)];
  if (parameter.type != type) {
    Console::Warning(std::string("Animator.") + operation + ": parameter '" + std::string(name) + "' of '" +
                         GameObject().Name() + "' is a " + TypeName(parameter.type) + ", not a " + TypeName(type),
                     this);
    return nullptr;
  }
  return &values_[static_cast<std::size_t>(index)];
}

// Casting const away is sound because this overload runs on an animator that is not const.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, const char* operation) {
  return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type, operation));
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* value = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) value->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto* value = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) value->flag = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const auto* value = Find(name, AnimatorParameterType::Trigger, "GetTrigger");
  return value != nullptr && value->flag;
}

void Animator::SetBool(std::string_view name, bool flag) {
  if (auto* value = Find(name, AnimatorParameterType::Bool, "SetBool")) value->flag = flag;
}

bool Animator::GetBool(std::string_view name) const {
  const auto* value = Find(name, AnimatorParameterType::Bool, "GetBool");
  return value != nullptr && value->flag;
}

void Animator::SetFloat(std::string_view name, float number) {
  if (auto* value = Find(name, AnimatorParameterType::Float, "SetFloat")) value->number = number;
}

float Animator::GetFloat(std::string_view name) const {
  const auto* value = Find(name, AnimatorParameterType::Float, "GetFloat");
  return value != nullptr ? value->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int number) {
  if (auto* value = Find(name, AnimatorParameterType::Int, "SetInteger")) value->number = static_cast<float>(number);
}

int Animator::GetInteger(std::string_view name) const {
  const auto* value = Find(name, AnimatorParameterType::Int, "GetInteger");
  return value != nullptr ? static_cast<int>(value->number) : 0;
}

bool Animator::HasState(std::string_view stateName) const { return controller_.StateIndex(stateName) >= 0; }

const std::string& Animator::CurrentStateName() const {
  if (state_ < 0) return EmptyName();
  return controller_.States()[static_cast<std::size_t>(state_)].name;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int index = controller_.StateIndex(stateName);
  if (index < 0) {
    Console::Warning("Animator.Play: '" + GameObject().Name() + "' has no state '" + std::string(stateName) + "'",
                     this);
    return;
  }
  // Dropping the blend first makes the next pose come from the new state alone.
  transitionLeft_ = 0.0f;
  sourceState_ = -1;
  Enter(index, normalizedTime < 0.0f ? 0.0f : normalizedTime);
}

float Animator::CurrentStateLength() const {
  return state_ < 0 ? 0.0f : controller_.States()[static_cast<std::size_t>(state_)].duration;
}

// Raises StateEntered last, when the new state, its time and the count are already in place, so a
// handler sees the new state and may itself call Play.
void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  normalizedTime_ = normalizedTime;
  justEntered_ = true;
  ++entries_;
  StateEntered.Raise(controller_.States()[static_cast<std::size_t>(state)].name);
}

// Turns seconds into passes: a delta of 0.5 at speed 1 in a state of duration 2 adds 0.25.
double Animator::Stepped(int state, double from, float delta) const {
  const auto& played = controller_.States()[static_cast<std::size_t>(state)];
  const double rate = static_cast<double>(delta) * speed_ * std::max(0.0f, played.speed);
  // A state without length is over as soon as it is entered.
  return played.duration > 0.0f ? from + rate / played.duration : std::max(from, 1.0);
}

void Animator::Advance(float unscaledDelta, float scaledDelta) {
  if (state_ < 0) return;
  const float delta = updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta;
  Span source;
  // The source is stepped before the time left is reduced, so in the step that ends the blend it
  // still moves and its events still count.
  if (transitionLeft_ > 0.0f && sourceState_ >= 0) {
    source = {sourceState_, sourceTime_, Stepped(sourceState_, sourceTime_, delta)};
    sourceTime_ = source.to;
  }
  transitionLeft_ = std::max(0.0f, transitionLeft_ - delta);
  if (transitionLeft_ <= 0.0f) sourceState_ = -1;
  const Span current{state_, normalizedTime_, Stepped(state_, normalizedTime_, delta)};
  normalizedTime_ = current.to;
  // A receiver may destroy this animator; after FireEvents no member may be touched until `self`
  // has been checked.
  Ref<Animator> self(this);
  const unsigned entry = entries_;
  FireEvents(source, current);
  if (!self) return;
  // If an event switched state, `current` describes the state that was left and must not be tested
  // against the new state's transitions. The pose is still written, from the new state.
  if (entries_ == entry) TakeTransition(current.from, current.to);
  WritePose();
  // After an entry during this step the flag stays set, so the next step includes events lying
  // exactly on the start time.
  if (entries_ == entry) justEntered_ = false;
}

// Events are copied into `due` before the first call, since a receiver may replace the controller
// that owns them.
void Animator::FireEvents(const Span& source, const Span& current) {
  // Both plays of a blend call their events, merged by the moment of the step they fall on.
  std::vector<std::pair<double, AnimationEvent>> due;
  auto collect = [&](const Span& span, bool fromIncluded) {
    if (span.state < 0) return;
    const auto& state = controller_.States()[static_cast<std::size_t>(span.state)];
    passed_.clear();
    CollectPassedEvents(state.events, span.from, span.to, state.loop ? PassMode::Loop : PassMode::Single,
                        fromIncluded, passed_);
    const double length = span.to - span.from;
    for (const auto& passed : passed_) {
      // The two spans advance at different rates, so each event is placed by its share of the
      // step: 0.3 within 0.2 to 0.6 gives 0.25. A span that did not move puts its events at 0.
      due.emplace_back(length > 0.0 ? (passed.at - span.from) / length : 0.0, *passed.event);
    }
  };
  collect(source, false);
  collect(current, justEntered_);
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Ref<Animator> self(this);
  const unsigned entry = entries_;
  for (auto& [moment, event] : due) {
    events_.Send(*this, std::move(event), "Animator");
    // Once the state has changed, the remaining events of this step are dropped.
    if (!self || entries_ != entry) return;
  }
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, double from, double to) const {
  const double exit = transition.exitTime;
  const auto& state = controller_.States()[static_cast<std::size_t>(state_)];
  if (state.loop && exit < 1.0) {
    // That point of any pass, the frame it is passed (or the frame the state starts on it).
    const bool passed = std::floor(to - exit) > std::floor(from - exit);
    return to >= exit && (passed || (justEntered_ && from == exit));
  }
  return to >= exit;
}

// An unknown parameter never holds, so a chosen transition has only conditions whose index is
// valid; TakeTransition depends on that when it resets triggers.
bool Animator::Holds(const AnimatorCondition& condition) const {
  const int index = controller_.ParameterIndex(condition.parameter);
  if (index < 0) return false;
  const auto& value = values_[static_cast<std::size_t>(index)];
  switch (condition.mode) {
    case AnimatorConditionMode::If: return value.flag;
    case AnimatorConditionMode::IfNot: return !value.flag;
    case AnimatorConditionMode::Greater: return value.number > condition.threshold;
    case AnimatorConditionMode::Less: return value.number < condition.threshold;
    case AnimatorConditionMode::Equals: return value.number == condition.threshold;
    case AnimatorConditionMode::NotEqual: return value.number != condition.threshold;
  }
  return false;
}

// The first transition in list order that fits wins; one without conditions or exit time fires at
// once.
bool Animator::TakeTransition(double from, double to) {
  const AnimatorTransition* chosen = nullptr;
  for (const auto& transition : controller_.Transitions()) {
    if (transition.fromAnyState) {
      if (transition.to == state_ && !transition.canTransitionToSelf) continue;
    } else if (transition.from != state_) {
      continue;
    }
    if (transition.hasExitTime && !ExitTimeReached(transition, from, to)) continue;
    bool holds = true;
    for (const auto& condition : transition.conditions) holds = holds && Holds(condition);
    if (!holds) continue;
    chosen = &transition;
    break;
  }
  if (chosen == nullptr) return false;
  for (const auto& condition : chosen->conditions) {
    const int index = controller_.ParameterIndex(condition.parameter);
    if (controller_.Parameters()[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger) {
      values_[static_cast<std::size_t>(index)].flag = false;
    }
  }
  // Copied now because WritePose can run callbacks that replace the controller, which would leave
  // `chosen` dangling.
  const int target = chosen->to;
  const float offset = chosen->offset;
  const float duration = chosen->duration;
  if (duration > 0.0f) {
    // The blend starts from this step's pose: written first, then taken as the still part.
    const bool interrupting = transitionLeft_ > 0.0f;
    const unsigned entry = entries_;
    WritePose();
    if (entries_ != entry) return true;  // a flag written switched something that played another state
    channels_.TakeSnapshot(Transform());
    // An interrupted blend is a mix of two states, so no single state can play on as the source;
    // the snapshot alone stands for it.
    sourceState_ = interrupting ? -1 : state_;
    sourceTime_ = normalizedTime_;
  } else {
    sourceState_ = -1;
  }
  // Set only after WritePose, which still needs the old blend's values. A duration of 0 also ends
  // a running blend.
  transitionLeft_ = duration;
  transitionDuration_ = duration;
  Enter(target, offset);
  return true;
}

// A looping state at 2.25 samples its clip at 0.25 of the length; one that does not loop holds the
// end past 1. Seconds come from the clip's own length, not the state's duration.
void Animator::SampleState(int state, double normalizedTime, int side) {
  const auto& played = controller_.States()[static_cast<std::size_t>(state)];
  if (!played.clip) return;
  const double pass = played.loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
  channels_.Sample(played.clip, static_cast<float>(pass * played.clip->Length()), side);
}

// The state being left goes to side 0 and the current one to side 1. When the blend has no source
// state, side 0 gets no sample.
void Animator::WritePose() {
  if (state_ < 0) return;
  channels_.BeginSample();
  const bool blending = transitionLeft_ > 0.0f && transitionDuration_ > 0.0f;
  if (blending && sourceState_ >= 0) SampleState(sourceState_, sourceTime_, 0);
  SampleState(state_, normalizedTime_, 1);
  std::optional<float> weight;
  // The weight grows from 0 to 1: with 0.3 of 0.4 seconds left it is 0.25. Outside a blend it
  // stays unset.
  if (blending) weight = 1.0f - transitionLeft_ / transitionDuration_;
  channels_.Apply(Transform(), weight);
}

}  // namespace Engine
