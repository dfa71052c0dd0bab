#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/analytics/video_ad_enum.h"

namespace Game::Analytics {

// The rewarded-video and new-car events, by name.
class AdsAnalytics {
 public:
  static constexpr std::string_view kStarted = "started";
  static constexpr std::string_view kCompleted = "completed";
  static constexpr std::string_view kNewCarUnlockedPrefix = "new_car_unlocked_";

  static void SendRewardedVideoStartedEvent(VideoAdEnum type);
  static void SendRewardedVideoCompletedEvent(VideoAdEnum type);
  static void SendNewCarUnlockedEvent(std::string_view carName);

  // The event name of a rewarded video in one phase ("started" or "completed"); nullopt for a kind
  // without a name.
  static std::optional<std::string> RewardedVideoEventName(VideoAdEnum type, std::string_view phase);
};

}  // namespace Game::Analytics
