#pragma once

#include <string_view>

namespace Game::Content {

// "Maps/<name>": each map a road of chunks (one per fight, with finish line, road pieces with and
// without a hole, candidate traps), obstacles, scenery and the end of the bonus road.
inline constexpr std::string_view kMapsFolder = "Maps/";
// The line the cars cross to end a fight: a trigger tagged "Finish" across the road, which the level
// moves to each fight's finish position.
inline constexpr std::string_view kFinishLinePrefab = "Level/FinishLine";
inline constexpr std::string_view kFinishTag = "Finish";
void RegisterMapPrefabs();

// "Traps/<kind>": every trap kind with its parts.
inline constexpr std::string_view kTrapsFolder = "Traps/";
void RegisterTrapPrefabs();

}  // namespace Game::Content
