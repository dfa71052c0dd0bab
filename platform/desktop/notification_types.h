#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// How loudly a channel's notifications announce themselves, on the system's own scale (1 is unused).
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

// What a locked screen shows of a notification.
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

enum class NotificationStyle { Default = 0, BigText = 2 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<std::int64_t> vibrationPattern;  // empty: none
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;
  NotificationStyle style = NotificationStyle::Default;
  std::optional<int> number;
  bool shouldAutoCancel = false;
  std::optional<std::string> group;
  std::optional<std::chrono::seconds> repeatInterval;
};

// A notification waiting for its time, as the schedule file holds it.
struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;
};

}  // namespace Platform
