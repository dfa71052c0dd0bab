#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"

namespace Game::Shop {

// The special-offer rotation as saved under "shop_data": the tier, the offer's index in it and when
// the offer expires.
struct ShopData {
  std::int32_t offerTier = 0;
  std::int32_t offerIndex = 0;
  // A local time packed as its UTC time in 100 ns ticks since 1 January 0001, with bit 63 set.
  std::int64_t offerRefreshDate = 0;

  ::Engine::Clock::WallTime RefreshDate() const;
  void SetRefreshDate(::Engine::Clock::WallTime time);

  // One JSON object with the three keys in this order.
  std::string ToJson() const;
  // None when the text is not such an object (a member of the wrong kind included).
  static std::optional<ShopData> Parse(std::string_view text);
};

// The packed local date-time both ways.
std::int64_t PackLocalTime(::Engine::Clock::WallTime time);
::Engine::Clock::WallTime UnpackTime(std::int64_t packed);

}  // namespace Game::Shop
