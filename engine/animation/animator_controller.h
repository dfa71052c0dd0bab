#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorState {
  std::string name;
  // What the state moves; one pass of the state plays it once, stretched over `duration`. Null for
  // a state that moves nothing.
  std::shared_ptr<const AnimationClip> clip;
  float duration = 1.0f;  // seconds of one pass at speed 1; the clip's length by default
  bool loop = false;      // the clip's own loop flag by default
  float speed = 1.0f;
  // Normalized times (0 to 1 of a pass), called once per pass: the state's own and its clip's.
  std::vector<AnimationEvent> events;  // by time
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  bool fromAnyState = false;
  int from = -1;  // state index; -1 for any-state transitions
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition waits for the source's normalized time to reach it (below 1
  // on a looping state: that point of any pass); without one it fires as soon as its conditions hold.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;  // seconds over which the pose blends from the source into the destination
  float offset = 0.0f;    // normalized time the destination starts at
  bool canTransitionToSelf = true;  // any-state transitions only
};

// States, parameters and transitions of an animator, read from JSON:
//   {"parameters": [{"name": "Play", "type": "Trigger"}, {"name": "Won", "type": "Bool", "default": true}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "duration": 1, "loop": true, "speed": 1,
//                "events": [{"time": 0.5, "function": "TruckHit", "argument": ""}]},
//               {"name": "Drive", "clip": "Drive"}],
//    "clips": [{"name": "Drive", "curves": [...], "events": [...]}],
//    "transitions": [{"from": "Idle", "to": "Drive", "conditions": [{"parameter": "Play"}],
//                     "hasExitTime": false, "exitTime": 1, "duration": 0, "offset": 0}],
//    "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less",
//                             "threshold": 0.1}], "canTransitionToSelf": false}]}
// Types are "Float", "Int", "Bool", "Trigger"; modes "If", "IfNot" (bools and triggers, If by
// default), "Greater", "Less", "Equals", "NotEqual" (numbers). The default state is the first one
// unless named.
//
// A state's clip is one of the controller's own "clips" (same format as a clip file, with a name),
// else the clip resource of that name next to the controller ("Traps/Saw/Go" for the clip "Go" of
// "Traps/Saw/Saw"). A clip file that is missing or not valid is logged and plays as an empty clip;
// a bad clip inside the controller makes the controller invalid. Event times in a clip are seconds;
// a state's own events are normalized. Format of clips: docs/engine-animation.md.
class AnimatorController {
 public:
  // A controller from a packaged JSON resource; when it is missing or not valid an error is logged
  // and the controller has no states.
  static AnimatorController Load(std::string_view resourcePath);
  // Nothing when the JSON does not describe a valid controller; `error` says why. Clip files are
  // looked for in `clipFolder` (the resources' root when empty).
  static std::optional<AnimatorController> Parse(const nlohmann::json& json, std::string& error,
                                                 std::string_view clipFolder = {});

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  int DefaultState() const { return defaultState_; }
  int StateIndex(std::string_view name) const;
  int ParameterIndex(std::string_view name) const;
  bool Empty() const { return states_.empty(); }

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;  // any-state ones first, then in file order
  int defaultState_ = -1;
};

}  // namespace Engine
