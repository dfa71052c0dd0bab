#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/shader_properties.h"

namespace Engine {

// Per-renderer overrides of material properties by name. A renderer copies the block it is given,
// so one block object can paint many renderers differently in turn; the shared material is never
// touched.
class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }
  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  void SetVector(std::string_view name, glm::vec4 value) { properties_.SetVector(name, value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) { properties_.SetTexture(name, std::move(texture)); }
  void SetTextureOffset(std::string_view name, glm::vec2 offset) { properties_.SetTextureOffset(name, offset); }
  void SetTextureScale(std::string_view name, glm::vec2 scale) { properties_.SetTextureScale(name, scale); }

  // Reads of a property the block does not hold give the kind's neutral value (see HasColor).
  Color GetColor(std::string_view name) const { return properties_.FindColor(name).value_or(Color::Clear()); }
  float GetFloat(std::string_view name) const { return properties_.FindFloat(name).value_or(0.0f); }
  glm::vec4 GetVector(std::string_view name) const { return properties_.FindVector(name).value_or(glm::vec4(0.0f)); }
  bool HasColor(std::string_view name) const { return properties_.FindColor(name).has_value(); }
  bool HasFloat(std::string_view name) const { return properties_.FindFloat(name).has_value(); }

  bool IsEmpty() const { return properties_.IsEmpty(); }
  void Clear() { properties_.Clear(); }
  const ShaderProperties& Properties() const { return properties_; }

  friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

 private:
  ShaderProperties properties_;
};

}  // namespace Engine
