#pragma once

#include <string_view>

namespace Game::Content {

// "Maps/<name>": each map a road of chunks (one per fight, with finish line, road pieces with and
// without a hole, candidate traps), obstacles, scenery and the end of the bonus road.
inline constexpr std::string_view kMapsFolder = "Maps/";
void RegisterMapPrefabs();

// "Traps/<kind>": every trap kind with its parts.
inline constexpr std::string_view kTrapsFolder = "Traps/";
void RegisterTrapPrefabs();

}  // namespace Game::Content
