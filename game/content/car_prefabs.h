#pragma once

#include <string_view>

namespace Game::Content {

// The car models of the catalogue ("Cars/Models/..."), built from simple meshes: a body, a hood and
// four wheels under a root that carries the CarObject.
void RegisterCarPrefabs();

inline constexpr std::string_view kCarNormalMaterial = "CarPaint";
inline constexpr std::string_view kCarSpecialMaterial = "CarSpecialPaint";

}  // namespace Game::Content
