#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/shader_properties.h"

namespace Engine {

// A shader by name and its named inputs. Renderers share materials; a renderer's own instance is a
// copy made the first time it is asked for one (MeshRenderer::GetMaterial), so changing it leaves
// every other user of the shared material alone.
class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";
  static constexpr std::string_view kDefaultShader = "Standard";

  explicit Material(std::string shaderName = std::string(kDefaultShader)) : shaderName_(std::move(shaderName)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& ShaderName() const { return shaderName_; }
  void SetShaderName(std::string name) { shaderName_ = std::move(name); }

  // Reads of a property never set give the kind's neutral value: white, 0, zero offset, unit scale.
  void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }
  Color GetColor(std::string_view name) const { return properties_.FindColor(name).value_or(Color::White()); }
  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  float GetFloat(std::string_view name) const { return properties_.FindFloat(name).value_or(0.0f); }
  void SetVector(std::string_view name, glm::vec4 value) { properties_.SetVector(name, value); }
  glm::vec4 GetVector(std::string_view name) const { return properties_.FindVector(name).value_or(glm::vec4(0.0f)); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) { properties_.SetTexture(name, std::move(texture)); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const { return properties_.FindTexture(name).value_or(nullptr); }
  void SetTextureOffset(std::string_view name, glm::vec2 offset) { properties_.SetTextureOffset(name, offset); }
  glm::vec2 GetTextureOffset(std::string_view name) const { return properties_.FindTextureOffset(name).value_or(glm::vec2(0.0f)); }
  void SetTextureScale(std::string_view name, glm::vec2 scale) { properties_.SetTextureScale(name, scale); }
  glm::vec2 GetTextureScale(std::string_view name) const { return properties_.FindTextureScale(name).value_or(glm::vec2(1.0f)); }
  bool HasColor(std::string_view name) const { return properties_.FindColor(name).has_value(); }
  bool HasFloat(std::string_view name) const { return properties_.FindFloat(name).has_value(); }

  // The "_Color" and "_MainTex" shorthands.
  Color GetMainColor() const { return GetColor(kColor); }
  void SetMainColor(Color value) { SetColor(kColor, value); }
  glm::vec2 MainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(glm::vec2 offset) { SetTextureOffset(kMainTexture, offset); }

  const ShaderProperties& Properties() const { return properties_; }

 private:
  std::string name_;
  std::string shaderName_;
  ShaderProperties properties_;
};

}  // namespace Engine
