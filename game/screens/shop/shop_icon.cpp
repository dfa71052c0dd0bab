#include "game/screens/shop/shop_icon.h"

#include "engine/ui/sprite.h"
#include "engine/ui/sprite_atlas.h"

namespace Game::Shop {

namespace {

constexpr std::string_view kScreensSheet = "Screens/Sprites";

}  // namespace

std::shared_ptr<const ::Engine::Sprite> ShopIcon(std::string_view name) {
  if (name.empty()) return nullptr;
  // Read once: every row and tile draws from the same sheet.
  static const auto sheet = ::Engine::SpriteAtlas::Load(kScreensSheet);
  if (sheet) {
    if (auto sprite = sheet->GetSprite(name)) return sprite;
  }
  return ::Engine::Sprite::Load(name);
}

}  // namespace Game::Shop
