#include "engine/animation/animator.h"

#include <cmath>

#include "engine/animation/animator_system.h"
#include "engine/core/console.h"
#include "engine/core/ref.h"

namespace Engine {

namespace {

// A long frame on a short looping state passes it many times; events are called for this many
// passes at most, the latest ones.
constexpr int kMaxPassesPerStep = 8;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "";
}

const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

Animator::Animator(AnimatorController controller) { SetController(std::move(controller)); }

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
  state_ = -1;
  normalizedTime_ = 0.0;
  transitionLeft_ = 0.0f;
  if (!controller_.Empty()) Enter(controller_.DefaultState(), 0.0f);
}

void Animator::OnEnable() { AnimatorSystem::Current().Register(*this); }

void Animator::OnDisable() { AnimatorSystem::Current().Unregister(*this); }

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
  transitionLeft_ = 0.0f;
  Enter(index, normalizedTime < 0.0f ? 0.0f : normalizedTime);
}

void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  normalizedTime_ = normalizedTime;
  justEntered_ = true;
  ++entries_;
  StateEntered.Raise(controller_.States()[static_cast<std::size_t>(state)].name);
}

void Animator::Advance(float unscaledDelta, float scaledDelta) {
  if (state_ < 0) return;
  const float delta = updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta;
  transitionLeft_ = std::max(0.0f, transitionLeft_ - delta);
  const auto& state = controller_.States()[static_cast<std::size_t>(state_)];
  const double from = normalizedTime_;
  const double rate = static_cast<double>(delta) * speed_ * std::max(0.0f, state.speed);
  // A state without length is over as soon as it is entered.
  const double to = state.duration > 0.0f ? from + rate / state.duration : std::max(from, 1.0);
  normalizedTime_ = to;
  const unsigned entry = entries_;
  FireEvents(state, from, to);
  if (entries_ != entry) return;  // an event switched state
  TakeTransition(from, to);
  if (entries_ == entry) justEntered_ = false;
}

void Animator::FireEvents(const AnimatorState& state, double from, double to) {
  if (state.events.empty()) return;
  Ref<Animator> self(this);
  const unsigned entry = entries_;
  const double firstPass = state.loop ? std::floor(from) : 0.0;
  const double lastPass = state.loop ? std::floor(to) : 0.0;
  for (double pass = std::max(firstPass, lastPass - (kMaxPassesPerStep - 1)); pass <= lastPass; pass += 1.0) {
    for (const auto& event : state.events) {
      const double at = pass + event.time;
      const bool passed = (justEntered_ ? at >= from : at > from) && at <= to;
      if (!passed) continue;
      const bool received = GameObject().SendMessage(event.functionName, event.argument);
      if (!self || entries_ != entry) return;
      if (!received && unreceivedEvents_.insert(event.functionName).second) {
        Console::Warning("Animator: no component of '" + GameObject().Name() + "' takes the event '" +
                             event.functionName + "'",
                         this);
      }
    }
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

bool Animator::TakeTransition(double from, double to) {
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
    for (const auto& condition : transition.conditions) {
      const int index = controller_.ParameterIndex(condition.parameter);
      if (controller_.Parameters()[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger) {
        values_[static_cast<std::size_t>(index)].flag = false;
      }
    }
    transitionLeft_ = transition.duration;
    Enter(transition.to, transition.offset);
    return true;
  }
  return false;
}

}  // namespace Engine
