/*
 * Replaces whatever local notifications were scheduled with a single one due 24 hours from now.
 * Init runs Schedule, which cancels first, then registers the channel, picks a text and hands the
 * finished notification over under that channel's id. The helpers handle no errors themselves, so
 * a std::exception thrown on the way ends as one console warning in Init.
 */
#include "game/foundation/startup/notifications_controller.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/core/random.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "platform/desktop/notification_center.h"

namespace {

Platform::NotificationChannel MakeChannel() {
  Platform::NotificationChannel channel;
  channel.id = NotificationsController::kChannelId;
  channel.name = NotificationsController::kChannelName;
  channel.description = NotificationsController::kChannelDescription;
  channel.importance = Platform::NotificationImportance::High;
  channel.canBypassDnd = false;
  channel.canShowBadge = false;
  channel.enableLights = false;
  channel.enableVibration = false;
  channel.lockScreenVisibility = Platform::LockScreenVisibility::Private;
  return channel;
}

std::string PickText() {
  auto localization = Velmora::Core::Localization();
  // Without the service no text can be read, so the exception leaves Schedule before the new
  // notification is handed over; the cancellation made earlier stays in effect.
  if (!localization) throw Engine::Exception("there is no localization service");
  std::array<std::string, NotificationsController::kTextKeys.size()> texts;
  // Every key is looked up, although just one of the texts is used.
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = localization->GetString(NotificationsController::kTextKeys[i]);
  return texts[Engine::Random::Range(0, static_cast<int>(texts.size()))];
}

void Schedule() {
  Platform::NotificationCenter::CancelAll();
  Platform::NotificationCenter::RegisterChannel(MakeChannel());
  Platform::LocalNotification notification;
  notification.text = PickText();
  notification.smallIcon = NotificationsController::kSmallIcon;
  notification.largeIcon = NotificationsController::kLargeIcon;
  notification.fireTime = Engine::Clock::Now() + std::chrono::hours(24);
  notification.style = Platform::NotificationStyle::Default;
  Platform::NotificationCenter::Schedule(notification, NotificationsController::kChannelId);
}

}  // namespace

void NotificationsController::Init() {
  try {
    Schedule();
  } catch (const std::exception& error) {
    Engine::Console::Warning(std::string(kFailedMessage) + error.what());
  }
}
