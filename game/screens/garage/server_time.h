#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/data/date_time.h"

namespace Game::Screens {

// The clock the garage produces by: instants on the server's calendar, as milliseconds from
// 0001-01-01 00:00:00. Differences are plain calendar arithmetic, so no zone or daylight-saving
// rule of the device ever enters them.
using ServerInstant = std::int64_t;

ServerInstant ToServerInstant(const DateTime& time);
// The calendar second the instant falls in; the fraction is dropped.
DateTime ToDateTime(ServerInstant instant);

// The page's reply, "yyyy-MM-ddTHH:mm:ssZ" in UTC and nothing else; none for any other text.
std::optional<ServerInstant> ParseServerTime(std::string_view reply);

// Where the server-time page is and how long a check may take, from the desktop settings.
class ServerTimePage {
 public:
  // The endpoint; "/date.php" is asked of it.
  static constexpr std::string_view kAddressSetting = "garage.serverTime";
  // Seconds a check may take before it counts as not connected.
  static constexpr std::string_view kTimeoutSetting = "garage.serverTimeTimeoutSeconds";
  static constexpr std::string_view kPath = "/date.php";
  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

  // The page's full address: https, or plain http to this machine. None, with one warning per
  // address, for anything else; none without a word when nothing is set.
  static std::optional<std::string> Address();
  static std::chrono::milliseconds Timeout();
};

}  // namespace Game::Screens
