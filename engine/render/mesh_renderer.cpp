/*
 * Resolves what a mesh renderer draws with: its material slots, its property overrides and its
 * world bounds. Slots start out shared, and asking for a material swaps in a private copy and
 * flags the slot, so later calls return that same copy. The Effective lookups try the property
 * block first, then the slot's material, then a neutral value. Enabling and disabling move the
 * renderer in and out of the current render registry.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"
#include "engine/render/render_registry.h"

namespace Engine {

// Materials the source had made its own are copied again, so editing the clone's leaves the
// source's alone; shared ones stay shared. The block pointer can be shared because its target is
// const and SetPropertyBlock replaces it whole.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows),
      sharedMaterials_(other.sharedMaterials_),
      instanced_(other.instanced_),
      propertyBlock_(other.propertyBlock_) {
  for (std::size_t i = 0; i < sharedMaterials_.size(); ++i) {
    if (instanced_[i] && sharedMaterials_[i]) sharedMaterials_[i] = std::make_shared<Material>(*sharedMaterials_[i]);
  }
}

// Touches the first slot only. Clearing its flag makes the next GetMaterial copy the new material
// instead of handing out the shared one for editing.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials_.empty()) {
    sharedMaterials_.push_back(std::move(material));
    instanced_.push_back(false);
  } else {
    sharedMaterials_.front() = std::move(material);
    instanced_.front() = false;
  }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  sharedMaterials_ = std::move(materials);
  // The flags run parallel to the slots and are indexed together, so both lists must keep the same
  // length.
  instanced_.assign(sharedMaterials_.size(), false);
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  propertyBlock_ = block.IsEmpty() ? nullptr : std::make_shared<const MaterialPropertyBlock>(block);
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
  if (propertyBlock_) {
    block = *propertyBlock_;
  } else {
    block.Clear();
  }
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
  if (sharedMaterials_.empty() || !sharedMaterials_.front()) return nullptr;
  if (!instanced_.front()) {
    sharedMaterials_.front() = std::make_shared<Material>(*sharedMaterials_.front());
    instanced_.front() = true;
  }
  return sharedMaterials_.front();
}

// Null slots stay null and unflagged. The returned list is a copy: replacing an entry in it does
// not change the renderer, but editing a material through it does.
std::vector<std::shared_ptr<Material>> MeshRenderer::GetMaterials() {
  for (std::size_t i = 0; i < sharedMaterials_.size(); ++i) {
    if (!instanced_[i] && sharedMaterials_[i]) {
      sharedMaterials_[i] = std::make_shared<Material>(*sharedMaterials_[i]);
      instanced_[i] = true;
    }
  }
  return sharedMaterials_;
}

const ShaderProperties& MeshRenderer::PropertiesOfBlock() const {
  static const ShaderProperties empty;
  return propertyBlock_ ? propertyBlock_->Properties() : empty;
}

Color MeshRenderer::EffectiveColor(std::string_view name, std::size_t slot) const {
  if (auto value = PropertiesOfBlock().FindColor(name)) return *value;
  return slot < sharedMaterials_.size() && sharedMaterials_[slot] ? sharedMaterials_[slot]->GetColor(name) : Color::White();
}

float MeshRenderer::EffectiveFloat(std::string_view name, std::size_t slot) const {
  if (auto value = PropertiesOfBlock().FindFloat(name)) return *value;
  return slot < sharedMaterials_.size() && sharedMaterials_[slot] ? sharedMaterials_[slot]->GetFloat(name) : 0.0f;
}

glm::vec2 MeshRenderer::EffectiveTextureOffset(std::string_view name, std::size_t slot) const {
  if (auto value = PropertiesOfBlock().FindTextureOffset(name)) return *value;
  return slot < sharedMaterials_.size() && sharedMaterials_[slot] ? sharedMaterials_[slot]->GetTextureOffset(name)
                                                                  : glm::vec2(0.0f);
}

Bounds MeshRenderer::WorldBounds() const {
  const auto* filter = GetComponent<MeshFilter>();
  // Without a mesh the bounds shrink to zero size at the object's position.
  if (filter == nullptr || !filter->SharedMesh()) return {Transform().Position(), glm::vec3(0.0f)};
  return filter->SharedMesh()->GetBounds().Transformed(Transform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() { RenderRegistry::Current().Add(RenderRegistry::Current().renderers, this); }
void MeshRenderer::OnDisable() { RenderRegistry::Current().Remove(RenderRegistry::Current().renderers, this); }

}  // namespace Engine
