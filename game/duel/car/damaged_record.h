#pragma once

#include <string_view>

namespace Game {

// A saved record (the player profile, a car's or a level's record) that does not parse is copied
// once under its key followed by this, with an error line naming the key, before the owner starts
// as authored; a later damaged copy replaces an earlier one. Nothing is overwritten without it.
inline constexpr std::string_view kDamagedRecordSuffix = "_damaged";

void KeepDamagedRecord(std::string_view key, std::string_view text);

}  // namespace Game
