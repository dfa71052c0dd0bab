/*
 * Looks up a texture's offset or scale, giving nothing when the name is unknown or that half was
 * never set.
 */
#include "engine/render/shader_properties.h"

namespace Engine {

std::optional<glm::vec2> ShaderProperties::FindTextureOffset(std::string_view name) const {
  auto it = tilings_.find(name);
  return it == tilings_.end() ? std::nullopt : it->second.offset;
}

std::optional<glm::vec2> ShaderProperties::FindTextureScale(std::string_view name) const {
  auto it = tilings_.find(name);
  return it == tilings_.end() ? std::nullopt : it->second.scale;
}

}  // namespace Engine
