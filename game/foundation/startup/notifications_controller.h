#pragma once

#include <array>
#include <string_view>

// The game's one local notification: every start cancels what was scheduled and schedules one text a
// day later, so the player only hears from the game after a full day away.
class NotificationsController {
 public:
  static constexpr std::string_view kChannelId = "rope-duel";
  static constexpr std::string_view kChannelName = "Rope Duel";
  static constexpr std::string_view kChannelDescription = "Generic notifications";
  static constexpr std::string_view kSmallIcon = "icon_0";
  static constexpr std::string_view kLargeIcon = "icon_1";
  static constexpr std::array<std::string_view, 5> kTextKeys = {"notification_1", "notification_2", "notification_3",
                                                                "notification_4", "notification_5"};
  static constexpr std::string_view kFailedMessage = "The daily notification could not be scheduled: ";

  // Never fails: a problem is logged as a warning and the game goes on.
  static void Init();
};
