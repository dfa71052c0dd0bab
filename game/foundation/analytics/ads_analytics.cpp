/*
 * Builds analytics event names and sends them through EventSender. The started and completed calls
 * share one path: the kind selects a pattern, the phase fills its gap, and the finished name is
 * tracked. A kind without a pattern ends in a console warning instead of an event.
 */
#include "game/foundation/analytics/ads_analytics.h"

#include "engine/core/console.h"
#include "game/foundation/analytics/event_sender.h"

namespace Game::Analytics {

namespace {

// "{0}" stands for the phase.
std::optional<std::string_view> NamePattern(VideoAdEnum type) {
  switch (type) {
    case VideoAdEnum::TryCar: return "rewarded_{0}_unlock_car";
    case VideoAdEnum::UpgradeEngine: return "rewarded_{0}_engine";
    case VideoAdEnum::UpgradeBoost: return "rewarded_{0}_boost";
    case VideoAdEnum::UpgradeBonus: return "rewarded_{0}_bonus";
    case VideoAdEnum::RewardMultiplier: return "rewarded_{0}_continue";
    case VideoAdEnum::BuySkin: return "rewarded_{0}_buy_skin";
    case VideoAdEnum::InstantBoost: return "rewarded_{0}_instant_boost";
  }
  // Reached for a number outside the enum, such as a cast from stored data. A new kind needs its
  // own case above, or its events are not sent.
  return std::nullopt;
}

void SendRewardedVideoEvent(VideoAdEnum type, std::string_view phase) {
  auto name = AdsAnalytics::RewardedVideoEventName(type, phase);
  if (!name) {
    // An event without a name would only pollute the reports.
    ::Engine::Console::Warning("Rewarded video of unknown kind " + std::to_string(static_cast<int>(type)) +
                               " " + std::string(phase) + "; no analytics event sent.");
    return;
  }
  EventSender::Track(*name);
}

}  // namespace

std::optional<std::string> AdsAnalytics::RewardedVideoEventName(VideoAdEnum type, std::string_view phase) {
  auto pattern = NamePattern(type);
  if (!pattern) return std::nullopt;
  std::string name(*pattern);
  // The 3 is the length of "{0}". Each pattern must contain that mark, because replace throws when
  // find has no match. UpgradeBoost with "started" gives "rewarded_started_boost".
  name.replace(name.find("{0}"), 3, phase);
  return name;
}

void AdsAnalytics::SendRewardedVideoStartedEvent(VideoAdEnum type) { SendRewardedVideoEvent(type, kStarted); }

void AdsAnalytics::SendRewardedVideoCompletedEvent(VideoAdEnum type) { SendRewardedVideoEvent(type, kCompleted); }

void AdsAnalytics::SendNewCarUnlockedEvent(std::string_view carName) {
  // The car name is appended unchanged, so "x" gives "new_car_unlocked_x".
  EventSender::Track(std::string(kNewCarUnlockedPrefix) + std::string(carName));
}

}  // namespace Game::Analytics
