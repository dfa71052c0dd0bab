#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/sprite.h"

namespace Engine {

// Named sprites cut from one texture, described by a JSON file under resources/:
//
//   {"texture": "UI/icons_texture", "pixelsPerUnit": 100,
//    "sprites": [{"name": "coin", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "border": [0, 0, 0, 0]}]}
//
// "texture" names the image resource (it cannot share the description's name: resources are found
// by name without extension). "pivot", "border" and "pixelsPerUnit" are optional. A sprite entry
// that is malformed or lies outside the texture is logged and skipped; the rest still load.
class SpriteAtlas {
 public:
  // Null (logged) when the description or its texture cannot be read.
  static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);
  // From a parsed description and an already decoded texture.
  static std::shared_ptr<const SpriteAtlas> FromJson(const nlohmann::json& description,
                                                     std::shared_ptr<const TextureImage> texture,
                                                     std::string_view origin);

  const std::string& Name() const { return name_; }
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
  const std::vector<std::shared_ptr<const Sprite>>& Sprites() const { return sprites_; }
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }
  const std::shared_ptr<const TextureImage>& Texture() const { return texture_; }

 private:
  std::string name_;
  std::shared_ptr<const TextureImage> texture_;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace Engine
