#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Shop {
class LevelShop;
}

namespace Game::Content {

// What the shop sells: the currency packs and instant-boost bonuses of the shop window and the three
// tiers of special offers. Put on the catalogue before it is created.
void AddShopItems(Game::Shop::LevelShop& shop);

// Under the canvas root: the shop window, the special offer window, the tutorial hints and the
// developer panel (kept only when the remote configuration asks for it, or when forced).
void AddShopWindows(Engine::SceneObject& canvasRoot, bool forceDebugPanel = false);

}  // namespace Game::Content
