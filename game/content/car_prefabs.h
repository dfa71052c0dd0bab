#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Game::Content {

// The car models of the catalogue ("Cars/Models/<name>"), built from simple meshes: the body (its
// main box first, the painted parts under it) on the body layer, four wheels with wheel colliders
// and their dust, the rope hook at the rear, the booster flame, the pre-fractured pieces with their
// rope templates and hook, the suspension tuning and the normal and special paint.
void RegisterCarPrefabs();

// In catalogue order, the default car first.
std::vector<std::string> CarModelNames();

// Rope-piece templates of the car with the most: what the match's wreck piece needs slots for.
inline constexpr int kLargestRopePieceCount = 4;

inline constexpr std::string_view kCarNormalMaterial = "CarPaint";
inline constexpr std::string_view kCarSpecialMaterial = "CarSpecialPaint";
inline constexpr std::string_view kCarTyresMaterial = "CarTyres";
inline constexpr std::string_view kCarRimsMaterial = "CarRims";

}  // namespace Game::Content
