/*
 * Answers the backend's property reads for one draw. Each getter hands Resolve a lookup, which is
 * tried on the property block and then on the material, and adds its own fallback when neither has
 * the property. The draw itself is never changed.
 */
#include "engine/render/render_frame.h"

#include "engine/render/material.h"
#include "engine/render/material_property_block.h"

namespace Engine {

namespace {
// The block's value, else the material's, else nothing.
template <typename Find>
auto Resolve(const RenderFrame::Draw& draw, Find&& find) -> decltype(find(std::declval<const ShaderProperties&>())) {
  if (draw.block) {
    // Tests whether the block has the property, not what it holds, so a float of 0 in the block
    // still overrides the material.
    if (auto value = find(draw.block->Properties())) return value;
  }
  if (draw.material) return find(draw.material->Properties());
  return std::nullopt;
}
}  // namespace

std::string_view RenderFrame::Draw::Shader() const {
  // The shader comes from the material alone; a block can't change it.
  return material ? std::string_view(material->ShaderName()) : Material::kDefaultShader;
}

Color RenderFrame::Draw::GetColor(std::string_view name, Color fallback) const {
  return Resolve(*this, [&](const ShaderProperties& p) { return p.FindColor(name); }).value_or(fallback);
}

bool RenderFrame::Draw::HasColor(std::string_view name) const {
  // Tells a colour that was set from the fallback, which GetColor alone can't.
  return Resolve(*this, [&](const ShaderProperties& p) { return p.FindColor(name); }).has_value();
}

float RenderFrame::Draw::GetFloat(std::string_view name, float fallback) const {
  return Resolve(*this, [&](const ShaderProperties& p) { return p.FindFloat(name); }).value_or(fallback);
}

std::shared_ptr<const Texture> RenderFrame::Draw::GetTexture(std::string_view name) const {
  return Resolve(*this, [&](const ShaderProperties& p) { return p.FindTexture(name); }).value_or(nullptr);
}

glm::vec2 RenderFrame::Draw::TextureOffset(std::string_view name) const {
  return Resolve(*this, [&](const ShaderProperties& p) { return p.FindTextureOffset(name); }).value_or(glm::vec2(0.0f));
}

glm::vec2 RenderFrame::Draw::TextureScale(std::string_view name) const {
  // Scale 1 with offset 0 leaves texture coordinates unchanged.
  return Resolve(*this, [&](const ShaderProperties& p) { return p.FindTextureScale(name); }).value_or(glm::vec2(1.0f));
}

}  // namespace Engine
