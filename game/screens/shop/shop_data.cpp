/*
 * Packs wall-clock times into 64-bit integers and turns the offer rotation into JSON text and
 * back. SetRefreshDate packs a time before storing it and RefreshDate unpacks it, while ToJson and
 * Parse carry the packed number as it is.
 */
#include "game/screens/shop/shop_data.h"

#include <chrono>

#include <nlohmann/json.hpp>

namespace Game::Shop {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// 1 January 1970 counted in ticks from 1 January 0001.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::uint64_t kLocalKindBit = std::uint64_t{1} << 63;
// The low 62 bits hold the ticks, which leaves bit 63 free for the local mark.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

}  // namespace

std::int64_t PackLocalTime(::Engine::Clock::WallTime time) {
  const auto sinceUnix = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
  const auto ticks = static_cast<std::uint64_t>(sinceUnix + kUnixEpochTicks) & kTicksMask;
  return static_cast<std::int64_t>(ticks | kLocalKindBit);
}

::Engine::Clock::WallTime UnpackTime(std::int64_t packed) {
  // Bits 62 and 63 are dropped first; with bit 63 left in, the signed value would be negative.
  const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(packed) & kTicksMask);
  return ::Engine::Clock::WallTime(std::chrono::duration_cast<::Engine::Clock::WallTime::duration>(
      Ticks(ticks - kUnixEpochTicks)));
}

::Engine::Clock::WallTime ShopData::RefreshDate() const { return UnpackTime(offerRefreshDate); }

void ShopData::SetRefreshDate(::Engine::Clock::WallTime time) { offerRefreshDate = PackLocalTime(time); }

std::string ShopData::ToJson() const {
  // The ordered type keeps insertion order; the plain one would sort offerIndex before offerTier.
  nlohmann::ordered_json json;
  json["offerTier"] = offerTier;
  json["offerIndex"] = offerIndex;
  json["offerRefreshDate"] = offerRefreshDate;
  return json.dump();
}

std::optional<ShopData> ShopData::Parse(std::string_view text) {
  // With exceptions off, malformed text comes back as a discarded value, tested below.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  ShopData data;
  const auto read = [&](const char* key, auto& field) {
    const auto member = json.find(key);
    // A missing key is no error: the field keeps its default, so "{}" parses to three zeros.
    if (member == json.end()) return true;
    if (!member->is_number_integer()) return false;
    field = member->get<std::remove_reference_t<decltype(field)>>();
    return true;
  };
  if (!read("offerTier", data.offerTier) || !read("offerIndex", data.offerIndex) ||
      !read("offerRefreshDate", data.offerRefreshDate)) {
    return std::nullopt;
  }
  return data;
}

}  // namespace Game::Shop
