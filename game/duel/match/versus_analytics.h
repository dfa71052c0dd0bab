#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/ref.h"

namespace Game::Level {
class IDuelLevel;
}

namespace Game::Player {
class PlayerFacade;
}

namespace Game::Car {

// The match's level analytics, through the game's event sender. Both completion events go out
// before the level-up, so they carry the level just played.
class VersusAnalytics {
 public:
  static constexpr std::string_view kTriesCounterKey = "level_complete_tries";
  static constexpr std::string_view kLevelStartEvent = "level_start";
  static constexpr std::string_view kLevelFailedEvent = "level_failed";
  static constexpr std::string_view kLevelCompletedEvent = "level_completed";
  // {0} is the player's unlocked level; sent only below kNumberedEventsBelow.
  static constexpr std::string_view kNumberedStartEventFormat = "level_{0}_start";
  static constexpr std::string_view kNumberedCompletedEventFormat = "level_{0}_completed";
  static constexpr std::int32_t kNumberedEventsBelow = 100;
  static constexpr std::string_view kLevelIdProperty = "level_id";
  static constexpr std::string_view kAttemptProperty = "attempt";
  static constexpr std::string_view kAdsWatchedProperty = "ads_watched_to_continue";

  VersusAnalytics(Level::IDuelLevel* level, Player::PlayerFacade* player);

  void SendPlayEvent();
  void SendLevelFailedEvent();
  void SendLevelCompletedEvent();

  // Kept directly in the preference store (default 0).
  static std::int32_t TriesCounter();
  static void SetTriesCounter(std::int32_t value);

  ::Engine::Ref<Level::IDuelLevel> level;
  ::Engine::Ref<Player::PlayerFacade> player;
  // Rewarded continue videos since the last completed level; the result screen counts them.
  std::int32_t continueAdsWatched = 0;
};

}  // namespace Game::Car
