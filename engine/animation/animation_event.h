#pragma once

#include <set>
#include <string>
#include <vector>

namespace Engine {

class Behaviour;

// A named method called on the components of the playing object (SendMessage) when the play passes
// `time`. In a clip the time is in seconds; in an animator state it is normalized (0 to 1 of a pass).
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  std::string argument;
};

// How a play runs through the passes of its clip or state.
enum class PassMode {
  Single,    // one pass; past its end nothing more happens
  Loop,      // passes repeat forwards
  PingPong,  // every other pass runs backwards
};

// One event that a step of a play passed, at `at` passes from the start of the play.
struct PassedEvent {
  double at = 0.0;
  const AnimationEvent* event = nullptr;
};

// Appends, in time order, the events (normalized times, sorted) that a play passes when it moves
// from `from` to `to` (in passes). An event exactly at `from` counts only with `fromIncluded` (the
// step a play starts with), so an event is passed once per pass whatever the step sizes. A step over
// many passes of a repeating play passes the events of its last few passes only.
void CollectPassedEvents(const std::vector<AnimationEvent>& events, double from, double to, PassMode mode,
                         bool fromIncluded, std::vector<PassedEvent>& out);

// Calls events on the components of a behaviour's object; a method name that no component takes is
// reported once per sender.
class AnimationEventSender {
 public:
  // The event is copied first, so a receiver may replace what it came from.
  void Send(Behaviour& player, AnimationEvent event, const char* playerKind);

 private:
  std::set<std::string> unreceived_;
};

}  // namespace Engine
