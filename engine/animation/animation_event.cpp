/*
 * Works out which events a stretch of play time passes, counted in passes from the start, and
 * calls events on a behaviour's object, warning once for a name that nothing takes.
 */
#include "engine/animation/animation_event.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/scene/behaviour.h"

namespace Engine {

namespace {

// A long frame on a short repeating play passes it many times; events are called for this many
// passes at most, the latest ones.
constexpr int kMaxPassesPerStep = 8;

}  // namespace

void CollectPassedEvents(const std::vector<AnimationEvent>& events, double from, double to, PassMode mode,
                         bool fromIncluded, std::vector<PassedEvent>& out) {
  if (events.empty() || to < from) return;
  const std::size_t first = out.size();
  const bool repeats = mode != PassMode::Single;
  const double lastPass = repeats ? std::floor(to) : 0.0;
  // Going from 2.5 to 20.3 covers passes 13 to 20, since 20 - 7 = 13; events of the passes before
  // those are dropped.
  const double firstPass = repeats ? std::max(std::floor(from), lastPass - (kMaxPassesPerStep - 1)) : 0.0;
  for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
    const bool backwards = mode == PassMode::PingPong && std::fmod(pass, 2.0) != 0.0;
    for (const auto& event : events) {
      // An event at 0.25 falls at 2.25 in pass 2, but in pass 1 of a ping-pong at 1 + 0.75 = 1.75.
      const double at = pass + (backwards ? 1.0 - event.time : event.time);
      const bool passed = (fromIncluded ? at >= from : at > from) && at <= to;
      if (passed) out.push_back({at, &event});
    }
  }
  // A backward pass yields its events in falling order, so the new part is sorted; what the caller
  // already had in `out` stays put.
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                   [](const PassedEvent& a, const PassedEvent& b) { return a.at < b.at; });
}

void AnimationEventSender::Send(Behaviour& player, AnimationEvent event, const char* playerKind) {
  auto& object = player.GameObject();
  if (object.SendMessage(event.functionName, event.argument)) return;
  if (unreceived_.insert(event.functionName).second) {
    Console::Warning(std::string(playerKind) + ": no component of '" + object.Name() + "' takes the event '" +
                         event.functionName + "'",
                     &player);
  }
}

}  // namespace Engine
