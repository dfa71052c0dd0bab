#pragma once

namespace Game::Content {

// The packaged objects the game loads by resource path: the quality controller
// ("Quality/QualitySettingsController"), the car models ("Cars/Models/..."), the maps ("Maps/...")
// and the traps ("Traps/..."). Other paths join here as their content is built.
void RegisterGamePrefabs();

}  // namespace Game::Content
