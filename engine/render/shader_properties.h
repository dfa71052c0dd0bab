/*
 * Keeps one map per kind of value, so a single name may hold a colour and a float side by side.
 * Setters create or overwrite an entry, and finders return an optional copy, which tells a value
 * never set from one set to zero.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace Engine {

// Named shader inputs by kind, as materials and property blocks hold them. A texture's offset and
// scale live under the texture's own name ("_MainTex"), like the shader's tiling vector does.
class ShaderProperties {
 public:
  void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  void SetVector(std::string_view name, glm::vec4 value) { vectors_[std::string(name)] = value; }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) { textures_[std::string(name)] = std::move(texture); }
  // Setting only the offset creates the entry with its scale still unset, so FindTextureScale
  // keeps returning nothing for that name.
  void SetTextureOffset(std::string_view name, glm::vec2 offset) { Tiling(name).offset = offset; }
  void SetTextureScale(std::string_view name, glm::vec2 scale) { Tiling(name).scale = scale; }

  std::optional<Color> FindColor(std::string_view name) const { return Find(colors_, name); }
  std::optional<float> FindFloat(std::string_view name) const { return Find(floats_, name); }
  std::optional<glm::vec4> FindVector(std::string_view name) const { return Find(vectors_, name); }
  // Two levels of absence: no optional means the name was never set, while an optional holding a
  // null pointer means it was set to no texture.
  std::optional<std::shared_ptr<Texture>> FindTexture(std::string_view name) const { return Find(textures_, name); }
  std::optional<glm::vec2> FindTextureOffset(std::string_view name) const;
  std::optional<glm::vec2> FindTextureScale(std::string_view name) const;

  bool IsEmpty() const {
    return colors_.empty() && floats_.empty() && vectors_.empty() && textures_.empty() && tilings_.empty();
  }
  void Clear() { *this = ShaderProperties(); }

  // Textures compare by pointer, so two separate textures with the same picture make the sets
  // unequal.
  friend bool operator==(const ShaderProperties&, const ShaderProperties&) = default;

 private:
  struct TextureTiling {
    std::optional<glm::vec2> offset;
    std::optional<glm::vec2> scale;
    friend bool operator==(const TextureTiling&, const TextureTiling&) = default;
  };

  template <typename Map>
  static std::optional<typename Map::mapped_type> Find(const Map& map, std::string_view name) {
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
  }
  TextureTiling& Tiling(std::string_view name) { return tilings_[std::string(name)]; }

  // std::less<> lets find() take a string_view without building a string; only the setters pay for
  // a key.
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, glm::vec4, std::less<>> vectors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, TextureTiling, std::less<>> tilings_;
};

}  // namespace Engine
