#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/scene/behaviour.h"

namespace Engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Draws the mesh of the MeshFilter on its object with one material per sub-mesh slot, plus an
// optional property block that overrides material properties for this renderer alone.
class MeshRenderer final : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);

  // The first slot's shared material; null when there is none.
  std::shared_ptr<Material> SharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of the first slot's material, made on the first call; later calls give
  // the same copy. Null when there is no material.
  std::shared_ptr<Material> GetMaterial();
  // Own copies of every slot.
  std::vector<std::shared_ptr<Material>> GetMaterials();

  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // Copies this renderer's block into `block` (empty when it has none).
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  bool HasPropertyBlock() const { return propertyBlock_ != nullptr; }
  // The block as the renderer holds it, shared with the frames drawn from it; null when empty.
  const std::shared_ptr<const MaterialPropertyBlock>& SharedPropertyBlock() const { return propertyBlock_; }

  // What the draw of a slot uses for a property: the block's value, else the material's.
  Color EffectiveColor(std::string_view name, std::size_t slot = 0) const;
  float EffectiveFloat(std::string_view name, std::size_t slot = 0) const;
  glm::vec2 EffectiveTextureOffset(std::string_view name, std::size_t slot = 0) const;

  // World-space bounds of the filter's mesh; empty at the object's position without a mesh.
  Bounds WorldBounds() const;

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const ShaderProperties& PropertiesOfBlock() const;

  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  std::vector<bool> instanced_;
  // Replaced, never changed in place, so a frame that holds it sees the values it was built with.
  std::shared_ptr<const MaterialPropertyBlock> propertyBlock_;
};

}  // namespace Engine
