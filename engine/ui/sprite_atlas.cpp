/*
 * Builds a set of named sprites that share one texture from a JSON description. Load reads the
 * description and the texture it names, and returns null if either fails; FromJson then checks the
 * entries one at a time. A bad entry is logged and skipped, so the rest of the sheet stays usable.
 */
#include "engine/ui/sprite_atlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/resources/resources.h"

namespace Engine {

namespace {
constexpr const char* kLogPrefix = "SpriteAtlas: ";

// An absent key succeeds and leaves out untouched, so the caller's initial values act as defaults.
// On failure some elements may already be overwritten, which is why the caller must drop the
// entry.
bool ReadFloats(const nlohmann::json& entry, const char* key, float* out, std::size_t count) {
  auto it = entry.find(key);
  if (it == entry.end()) return true;  // optional
  if (!it->is_array() || it->size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(*it)[i].is_number()) return false;
    out[i] = (*it)[i].get<float>();
  }
  return true;
}

// Touching the edge is allowed: in a texture 128 wide, x 96 with width 32 passes and x 97 does
// not. An empty rectangle fails.
bool InsideTexture(const Rect& rect, const TextureImage& texture) {
  return rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
         rect.x + rect.width <= static_cast<float>(texture.width) && rect.y + rect.height <= static_cast<float>(texture.height);
}
}  // namespace

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
  auto description = Resources::LoadJson(path);
  if (!description || !description->is_object()) {
    Console::Error(std::string(kLogPrefix) + "no sprite sheet description at \"" + std::string(path) + "\"");
    return nullptr;
  }
  auto textureName = description->find("texture");
  if (textureName == description->end() || !textureName->is_string()) {
    Console::Error(std::string(kLogPrefix) + "\"" + std::string(path) + "\" names no \"texture\"");
    return nullptr;
  }
  auto texture = TextureImage::Load(textureName->get<std::string>());
  if (!texture) return nullptr;
  return FromJson(*description, std::move(texture), path);
}

// The texture must not be null, because each well-formed entry is checked against its size. The
// origin becomes the atlas name and appears in the log messages.
std::shared_ptr<const SpriteAtlas> SpriteAtlas::FromJson(const nlohmann::json& description,
                                                         std::shared_ptr<const TextureImage> texture,
                                                         std::string_view origin) {
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name_ = std::string(origin);
  atlas->texture_ = texture;
  float pixelsPerUnit = 100.0f;
  if (auto it = description.find("pixelsPerUnit"); it != description.end()) {
    if (it->is_number() && it->get<float>() > 0.0f) {
      pixelsPerUnit = it->get<float>();
    } else {
      Console::Warning(std::string(kLogPrefix) + "\"" + atlas->name_ + "\": pixelsPerUnit must be a number above 0; 100 used");
    }
  }
  auto sprites = description.find("sprites");
  if (sprites == description.end() || !sprites->is_array()) {
    Console::Error(std::string(kLogPrefix) + "\"" + atlas->name_ + "\" has no \"sprites\" list");
    // Unlike the failures in Load, this yields an atlas with no sprites instead of null.
    return atlas;
  }
  for (const auto& entry : *sprites) {
    Sprite sprite;
    sprite.texture = texture;
    sprite.pixelsPerUnit = pixelsPerUnit;
    float rect[4] = {0, 0, 0, 0};
    float pivot[2] = {0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};
    // The object test must come first: indexing a const JSON value by key is valid only on an
    // object that has that key.
    const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
    // The rect is required, so its presence is tested separately; ReadFloats alone would accept an
    // entry without one. Pivot and border may be left out and then stay at the centre and zero.
    const bool wellFormed = named && entry.contains("rect") && ReadFloats(entry, "rect", rect, 4) &&
                            ReadFloats(entry, "pivot", pivot, 2) && ReadFloats(entry, "border", border, 4);
    sprite.rect = {rect[0], rect[1], rect[2], rect[3]};
    if (!wellFormed || !InsideTexture(sprite.rect, *texture)) {
      Console::Error(std::string(kLogPrefix) + "\"" + atlas->name_ + "\": skipped sprite entry " + entry.dump());
      continue;
    }
    sprite.name = entry["name"].get<std::string>();
    sprite.pivot = {pivot[0], pivot[1]};
    sprite.border = {border[0], border[1], border[2], border[3]};
    atlas->sprites_.push_back(std::make_shared<const Sprite>(std::move(sprite)));
  }
  return atlas;
}

// Searches in the order of the description, so the first of two sprites with the same name wins.
// An unknown name gives null and logs nothing.
std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& sprite : sprites_) {
    if (sprite->name == name) return sprite;
  }
  return nullptr;
}

}  // namespace Engine
