/*
 * Builds a controller from JSON in a single pass whose order matters: inline clips, parameters,
 * states, the default state, then transitions. Each step resolves names against what earlier steps
 * stored, so transitions end up holding state indices instead of names. Helpers report a bad
 * definition by throwing, and `Parse` turns that into an error text and an empty result. `Load`
 * wraps `Parse` for packaged resources, logging the error and falling back to a controller without
 * states.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/resources/resources.h"

namespace Engine {

namespace {

// Spellings accepted in the JSON. The comparison is exact, so "Float" is found and "float" is
// refused.
constexpr std::array<std::pair<std::string_view, AnimatorParameterType>, 4> kTypes{{
    {"Float", AnimatorParameterType::Float},
    {"Int", AnimatorParameterType::Int},
    {"Bool", AnimatorParameterType::Bool},
    {"Trigger", AnimatorParameterType::Trigger},
}};
constexpr std::array<std::pair<std::string_view, AnimatorConditionMode>, 6> kModes{{
    {"If", AnimatorConditionMode::If},
    {"IfNot", AnimatorConditionMode::IfNot},
    {"Greater", AnimatorConditionMode::Greater},
    {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},
    {"NotEqual", AnimatorConditionMode::NotEqual},
}};

// Thrown inside Parse only, to end it with a reason.
struct Invalid {
  // Handed to the caller of `Parse` unchanged as its `error` text.
  std::string reason;
};

// Linear search through one of the tables above. An unlisted name throws `Invalid`, with `what`
// saying which kind of word was wrong, so this may only run inside the try block of `Parse`.
template <typename T, std::size_t N>
T Lookup(const std::array<std::pair<std::string_view, T>, N>& table, const std::string& name, const char* what) {
  for (const auto& [text, value] : table) {
    if (text == name) return value;
  }
  throw Invalid{std::string("unknown ") + what + " '" + name + "'"};
}

// A missing key counts as an empty list, which makes every list optional at this level. A key that
// is present with another type, null included, is an error.
const nlohmann::json& ArrayOrEmpty(const nlohmann::json& json, const char* key) {
  // Static because the function returns a reference; a local array would be gone before the
  // caller's loop reads it.
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = json.find(key);
  if (it == json.end()) return empty;
  if (!it->is_array()) throw Invalid{std::string("'") + key + "' is not a list"};
  return *it;
}

AnimatorParameter ReadParameter(const nlohmann::json& json) {
  AnimatorParameter parameter;
  // `at` and `get` throw the JSON library's own exceptions when the name is absent or not a text.
  // `Parse` catches those separately from `Invalid`.
  parameter.name = json.at("name").get<std::string>();
  parameter.type = Lookup(kTypes, json.value("type", std::string("Trigger")), "parameter type");
  // The type must be known before this point, since it decides which default field is filled. The
  // other two keep their initial values, and a trigger's "default" is ignored.
  if (auto it = json.find("default"); it != json.end()) {
    switch (parameter.type) {
      case AnimatorParameterType::Float: parameter.defaultFloat = it->get<float>(); break;
      case AnimatorParameterType::Int: parameter.defaultInt = it->get<int>(); break;
      case AnimatorParameterType::Bool: parameter.defaultBool = it->get<bool>(); break;
      case AnimatorParameterType::Trigger: break;
    }
  }
  return parameter;
}

// Clips by name: the controller's own first, then files next to it, each file read once.
class ClipSource {
 public:
  explicit ClipSource(std::string_view folder) : folder_(folder) {}

  // Must run for all inline clips before the first `Get`, because `Get` looks in the same map and
  // would otherwise go to a file of that name.
  void AddInline(const nlohmann::json& json) {
    std::string error;
    // `value` throws on anything but an object, so the type is tested first and both cases end in
    // the same clear reason.
    auto name = json.is_object() ? json.value("name", std::string()) : std::string();
    if (name.empty()) throw Invalid{"a clip of the controller has no name"};
    auto clip = AnimationClip::Parse(json, error);
    if (!clip) throw Invalid{"the clip '" + name + "' is not valid: " + error};
    if (clips_.contains(name)) throw Invalid{"the clip name '" + name + "' is used twice"};
    clips_.emplace(name, std::make_shared<const AnimationClip>(std::move(*clip)));
  }

  // Returns the stored clip or loads and remembers it. States that name the same clip therefore
  // share one object, and a name is passed to `AnimationClip::Load` at most once per `ClipSource`.
  std::shared_ptr<const AnimationClip> Get(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // With folder "Traps/Saw" the name "Go" becomes "Traps/Saw/Go". An empty folder adds no slash,
    // so the name is used as the whole path.
    auto clip = AnimationClip::Load(folder_.empty() ? name : folder_ + "/" + name);
    clips_.emplace(name, clip);
    return clip;
  }

 private:
  std::string folder_;
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

// Reads one state and merges its own events with those of its clip into a single list in
// normalized time. The clip has to be resolved first, since length and loop flag default to it.
AnimatorState ReadState(const nlohmann::json& json, ClipSource& clips) {
  AnimatorState state;
  state.name = json.at("name").get<std::string>();
  if (auto it = json.find("clip"); it != json.end()) {
    const auto name = it->get<std::string>();
    if (name.empty()) throw Invalid{"state '" + state.name + "' names an empty clip"};
    state.clip = clips.Get(name);
  }
  // An explicit value wins, then the clip's, then the default of `AnimatorState`. A 2 second clip
  // gives a duration of 2 unless the JSON says otherwise.
  state.duration = json.value("duration", state.clip ? state.clip->Length() : state.duration);
  state.loop = json.value("loop", state.clip ? state.clip->IsLooping() : state.loop);
  state.speed = json.value("speed", state.speed);
  if (state.duration < 0.0f) throw Invalid{"state '" + state.name + "' has a negative duration"};
  for (const auto& entry : ArrayOrEmpty(json, "events")) {
    AnimationEvent event;
    event.time = entry.value("time", 0.0f);
    event.functionName = entry.at("function").get<std::string>();
    event.argument = entry.value("argument", std::string());
    // Both ends are allowed: 0 is the start of a pass and 1 its end.
    if (event.time < 0.0f || event.time > 1.0f) {
      throw Invalid{"event '" + event.functionName + "' of state '" + state.name + "' is outside 0..1"};
    }
    state.events.push_back(std::move(event));
  }
  if (state.clip) {
    const float length = state.clip->Length();
    // Copied by value, because the clip is shared and const while the time is rewritten for this
    // state.
    for (auto event : state.clip->Events()) {
      // Seconds become a fraction of the clip: an event at 0.5 s in a 2 s clip lands at 0.25. It
      // then keeps its place when the state's duration stretches the clip. A clip of zero length
      // puts its events at 0, avoiding a division by zero.
      event.time = length > 0.0f ? event.time / length : 0.0f;
      state.events.push_back(std::move(event));
    }
  }
  // Stable, so events at the same time keep their insertion order: the state's own before the
  // clip's.
  std::stable_sort(state.events.begin(), state.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return state;
}

}  // namespace

// Position in `States()`, or -1 when no state has that name. `Parse` also calls it on the
// half-filled list to detect duplicates.
int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Fills a local controller and returns it only when everything was accepted, so a failure midway
// never exposes a partial one. `error` is written on failure only.
std::optional<AnimatorController> AnimatorController::Parse(const nlohmann::json& json, std::string& error,
                                                           std::string_view clipFolder) {
  AnimatorController controller;
  try {
    if (!json.is_object()) throw Invalid{"the controller is not a JSON object"};
    ClipSource clips(clipFolder);
    for (const auto& entry : ArrayOrEmpty(json, "clips")) clips.AddInline(entry);
    for (const auto& entry : ArrayOrEmpty(json, "parameters")) {
      auto parameter = ReadParameter(entry);
      // The entry is not in the list yet, so an index of 0 or more means an earlier parameter has
      // the same name.
      if (parameter.name.empty() || controller.ParameterIndex(parameter.name) >= 0) {
        throw Invalid{"parameter name '" + parameter.name + "' is empty or used twice"};
      }
      controller.parameters_.push_back(std::move(parameter));
    }
    for (const auto& entry : ArrayOrEmpty(json, "states")) {
      auto state = ReadState(entry, clips);
      if (state.name.empty() || controller.StateIndex(state.name) >= 0) {
        throw Invalid{"state name '" + state.name + "' is empty or used twice"};
      }
      controller.states_.push_back(std::move(state));
    }
    if (controller.states_.empty()) throw Invalid{"the controller has no states"};
    // Index 0 is valid here because an empty state list was refused just before.
    controller.defaultState_ = 0;
    if (auto it = json.find("defaultState"); it != json.end()) {
      const auto name = it->get<std::string>();
      controller.defaultState_ = controller.StateIndex(name);
      if (controller.defaultState_ < 0) throw Invalid{"the default state '" + name + "' does not exist"};
    }
    // Turns a state name into its index. It relies on all states being read already, so a
    // transition may name any state regardless of file order.
    auto stateOf = [&](const nlohmann::json& entry, const char* key) {
      const auto name = entry.at(key).get<std::string>();
      const int index = controller.StateIndex(name);
      if (index < 0) throw Invalid{"a transition names the unknown state '" + name + "'"};
      return index;
    };
    // Reads and checks one transition, then appends it. Order in `transitions_` is therefore the
    // order of the calls below.
    auto readTransition = [&](const nlohmann::json& entry, bool anyState) {
      AnimatorTransition transition;
      transition.fromAnyState = anyState;
      transition.from = anyState ? -1 : stateOf(entry, "from");
      transition.to = stateOf(entry, "to");
      transition.hasExitTime = entry.value("hasExitTime", false);
      transition.exitTime = entry.value("exitTime", transition.exitTime);
      // Negative blend times and offsets are raised to 0 instead of making the controller invalid.
      transition.duration = std::max(0.0f, entry.value("duration", 0.0f));
      transition.offset = std::max(0.0f, entry.value("offset", 0.0f));
      transition.canTransitionToSelf = entry.value("canTransitionToSelf", true);
      for (const auto& c : ArrayOrEmpty(entry, "conditions")) {
        AnimatorCondition condition;
        condition.parameter = c.at("parameter").get<std::string>();
        const int index = controller.ParameterIndex(condition.parameter);
        if (index < 0) throw Invalid{"a condition names the unknown parameter '" + condition.parameter + "'"};
        const auto type = controller.parameters_[static_cast<std::size_t>(index)].type;
        const bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        // Conditions on bools and triggers may leave the mode out and get `If`.
        condition.mode = Lookup(kModes, c.value("mode", std::string(numeric ? "" : "If")), "condition mode");
        const bool numericMode = condition.mode != AnimatorConditionMode::If && condition.mode != AnimatorConditionMode::IfNot;
        // Numbers take only the comparing modes, bools only `If` and `IfNot`, triggers only `If`.
        // A bool with `Greater` fails the first test (false against true); a trigger with `IfNot`
        // passes it and is caught by the second.
        if (numeric != numericMode || (type == AnimatorParameterType::Trigger && condition.mode != AnimatorConditionMode::If)) {
          throw Invalid{"the condition on '" + condition.parameter + "' does not suit its type"};
        }
        condition.threshold = c.value("threshold", 0.0f);
        transition.conditions.push_back(std::move(condition));
      }
      // Such a transition would have nothing to wait for, so it is refused.
      if (transition.conditions.empty() && !transition.hasExitTime) {
        throw Invalid{"a transition to '" + controller.states_[static_cast<std::size_t>(transition.to)].name +
                      "' has neither a condition nor an exit time"};
      }
      controller.transitions_.push_back(std::move(transition));
    };
    // Read first so that any-state transitions precede the others in the list, the order the
    // header promises.
    for (const auto& entry : ArrayOrEmpty(json, "anyStateTransitions")) readTransition(entry, true);
    for (const auto& entry : ArrayOrEmpty(json, "transitions")) readTransition(entry, false);
  } catch (const Invalid& invalid) {
    error = invalid.reason;
    return std::nullopt;
  } catch (const nlohmann::json::exception& exception) {
    error = exception.what();
    return std::nullopt;
  }
  return controller;
}

AnimatorController AnimatorController::Load(std::string_view resourcePath) {
  std::string error;
  auto json = Resources::LoadJson(resourcePath, error);
  if (!json) {
    Console::Error("Animator controller '" + std::string(resourcePath) + "' could not be read: " + error);
    return {};
  }
  // "Traps/Saw/Saw" gives the folder "Traps/Saw"; a path without a slash gives an empty folder,
  // meaning the resources' root.
  const auto slash = resourcePath.rfind('/');
  const auto folder = slash == std::string_view::npos ? std::string_view() : resourcePath.substr(0, slash);
  auto controller = Parse(*json, error, folder);
  if (!controller) {
    Console::Error("Animator controller '" + std::string(resourcePath) + "' is not valid: " + error);
    return {};
  }
  return std::move(*controller);
}

}  // namespace Engine
