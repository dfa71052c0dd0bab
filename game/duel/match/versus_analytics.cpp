/*
 * Reports the start, loss and win of a level and keeps the count of tries that goes with them. The
 * count lives in the preference store: each play event raises it and a completed level sets it
 * back to 0, so it spans app restarts and lost fights.
 */
#include "game/duel/match/versus_analytics.h"

#include <string>

#include "engine/storage/prefs.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/analytics/event_sender.h"

namespace Game::Car {

namespace {

// Replaces the first {0}: "level_{0}_start" with 7 gives "level_7_start". A format without the
// mark comes back unchanged.
std::string Numbered(std::string_view format, std::int32_t level) {
  std::string name(format);
  const auto at = name.find("{0}");
  if (at != std::string::npos) name.replace(at, 3, std::to_string(level));
  return name;
}

// The level id of the fight: the level given at creation, else the scene's (a match created before
// its level still reports the level it is played in).
std::string LevelId(const ::Engine::Ref<Level::IDuelLevel>& level) {
  const auto* view = level.Get();
  if (!view) view = Level::IDuelLevel::Instance();
  return view ? view->CurrentId() : std::string();
}

}  // namespace

VersusAnalytics::VersusAnalytics(Level::IDuelLevel* level, Player::PlayerFacade* player)
    : level(level), player(player) {}

std::int32_t VersusAnalytics::TriesCounter() { return ::Engine::Prefs::GetInt(kTriesCounterKey, 0); }

void VersusAnalytics::SetTriesCounter(std::int32_t value) { ::Engine::Prefs::SetInt(kTriesCounterKey, value); }

void VersusAnalytics::SendPlayEvent() {
  // The raised count is stored before it is sent, so the first try of a level reports 1.
  const std::int32_t tries = TriesCounter() + 1;
  SetTriesCounter(tries);
  Analytics::EventSender::Track(kLevelStartEvent, {
                                                      {std::string(kLevelIdProperty), LevelId(level)},
                                                      {std::string(kAttemptProperty), std::to_string(tries)},
                                                  });
  const auto* profile = player.Get();
  const std::int32_t unlocked = profile ? profile->unlockedLevel() : 0;
  // Without a profile the level counts as 0, which still sends the numbered event.
  if (unlocked < kNumberedEventsBelow) Analytics::EventSender::Track(Numbered(kNumberedStartEventFormat, unlocked));
}

void VersusAnalytics::SendLevelFailedEvent() {
  Analytics::EventSender::Track(kLevelFailedEvent, {{std::string(kLevelIdProperty), LevelId(level)}});
}

void VersusAnalytics::SendLevelCompletedEvent() {
  // Built once, before the counters are cleared below, so both completion events carry the same
  // tries and ad count.
  const Analytics::EventSender::Properties properties = {
      {std::string(kAttemptProperty), std::to_string(TriesCounter())},
      {std::string(kLevelIdProperty), LevelId(level)},
      {std::string(kAdsWatchedProperty), std::to_string(continueAdsWatched)},
  };
  Analytics::EventSender::Track(kLevelCompletedEvent, properties);
  const auto* profile = player.Get();
  const std::int32_t unlocked = profile ? profile->unlockedLevel() : 0;
  if (unlocked < kNumberedEventsBelow) {
    Analytics::EventSender::Track(Numbered(kNumberedCompletedEventFormat, unlocked), properties);
  }
  // A failed level leaves both counters alone; here they start afresh for the next level.
  continueAdsWatched = 0;
  SetTriesCounter(0);
}

}  // namespace Game::Car
