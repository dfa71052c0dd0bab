#pragma once

#include <memory>
#include <string_view>

namespace Engine {
struct Sprite;
}

namespace Game::Shop {

// An item's icon by its name: a sprite of the screens' sheet when the sheet has one, else a packaged
// picture at that path; null for an empty name or one found nowhere (the row keeps its picture).
std::shared_ptr<const ::Engine::Sprite> ShopIcon(std::string_view name);

}  // namespace Game::Shop
