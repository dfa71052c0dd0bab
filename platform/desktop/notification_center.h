#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/exception.h"
#include "platform/desktop/notification_types.h"

namespace Platform {

// Raised when a notification cannot be scheduled (its channel was never registered).
class NotificationError : public Engine::Exception {
 public:
  using Engine::Exception::Exception;
};

// The desktop's local notifications. Nothing pops up on a desktop; instead the registered channels
// and the one pending notification live in "notifications.json" in the persistent-data folder, which
// is the whole state: every call reads it, changes it and writes it back, so a second process (or a
// test) sees exactly what the game asked for. A later schedule replaces the pending one.
class NotificationCenter {
 public:
  static constexpr const char* kFileName = "notifications.json";

  // Registering an identifier again replaces that channel's settings.
  static void RegisterChannel(const NotificationChannel& channel);
  // Forgets the scheduled notification and any shown ones; channels stay.
  static void CancelAll();
  // Returns the notification's identifier; throws NotificationError for an unknown channel.
  static int Schedule(const LocalNotification& notification, std::string_view channelId);

  struct State {
    std::vector<NotificationChannel> channels;
    std::optional<ScheduledNotification> scheduled;
  };
  // A missing file reads as empty; a damaged one is kept aside under a time-stamped name (logged)
  // and also reads as empty. A file that cannot be read is left as it is (logged): the schedule then
  // lives in memory for the rest of the run.
  static State Read();
  static std::optional<NotificationChannel> Channel(std::string_view id);
  static std::filesystem::path FilePath();
};

}  // namespace Platform
