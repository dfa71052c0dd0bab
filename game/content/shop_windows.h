#pragma once

#include <memory>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Game::Car {
class CarLoadSetting;
}

namespace Game::Gameplay::Level::Maps {
struct MapConfig;
}

namespace Game::Shop {
class LevelShop;
}

namespace Game::Content {

// What the shop sells: the currency packs and instant-boost bonuses of the shop window and the three
// tiers of special offers. Put on the catalogue before it is created.
void AddShopItems(Game::Shop::LevelShop& shop);

// What the developer panel offers to load and to remember: maps and catalogue cars.
struct DebugChoices {
  std::vector<std::shared_ptr<Game::Gameplay::Level::Maps::MapConfig>> maps;
  std::vector<std::shared_ptr<Game::Car::CarLoadSetting>> cars;
};

// The scene's: the map of every level of the chain, then the championship's maps, each once, and
// the cars of the level's catalogue in catalogue order. Empty where the scene has no level.
DebugChoices DebugChoicesOfScene();

// Under the canvas root: the shop window, the special offer window, the tutorial hints and the
// developer panel (kept only when the remote configuration asks for it, or when forced) with a
// button for each of the scene's maps and cars.
void AddShopWindows(Engine::SceneObject& canvasRoot, bool forceDebugPanel = false);
void AddShopWindows(Engine::SceneObject& canvasRoot, bool forceDebugPanel, const DebugChoices& debugChoices);

}  // namespace Game::Content
