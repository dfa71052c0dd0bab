#include "game/duel/car/car_object.h"

#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"

namespace Game::Car {

namespace {

struct PartProperties {
  std::string_view texture;
  std::string_view color;
  std::string_view fade;
};

}  // namespace

// A copy collects its own renderers when it is created; what it shares with the original is the
// model data.
CarObject::CarObject(const CarObject& other)
    : Behaviour(other),
      normalSkinMaterial(other.normalSkinMaterial),
      specialSkinMaterial(other.specialSkinMaterial),
      specialSkinPrice(other.specialSkinPrice),
      specialSkinCanBeUnlockedByAd(other.specialSkinCanBeUnlockedByAd),
      loadSetting_(other.loadSetting_) {}

void CarObject::Awake() {
  materialPropertyBlock_.Clear();
  clearPropertyBlock_.Clear();
  defaultPropertyBlock_.Clear();
  meshRenderers_.clear();
  for (auto* renderer : GameObject().GetComponentsInChildren<::Engine::MeshRenderer>(true)) {
    meshRenderers_.emplace_back(renderer);
    // Each renderer overwrites the last: the default paint is the last renderer's, as it always was.
    renderer->GetPropertyBlock(materialPropertyBlock_);
    renderer->GetPropertyBlock(defaultPropertyBlock_);
  }
}

void CarObject::SetSkin(std::shared_ptr<const CarSkin> skin) {
  if (!skin) return;
  currentSkin_ = skin;
  ChangeMaterial(normalSkinMaterial);
  switch (skin->type) {
    case CarSkin::Type::Special:
      ChangeMaterial(specialSkinMaterial);
      return;
    case CarSkin::Type::Default:
      ApplyToEveryRenderer(defaultPropertyBlock_);
      return;
    case CarSkin::Type::Color:
    case CarSkin::Type::Texture:
      PaintParts(*skin);
      return;
  }
}

void CarObject::PaintParts(const CarSkin& skin) {
  if (!meshRenderers_.empty()) {
    if (auto* first = meshRenderers_.front().Get()) first->GetPropertyBlock(materialPropertyBlock_);
  }
  materialPropertyBlock_.SetColor(::Engine::Material::kColor, skin.mainColor);
  const std::pair<const CarSkin::Part*, PartProperties> parts[] = {
      {&skin.wheelArches, {kWheelArchesTex, kWheelArchesColor, kWheelArchesFade}},
      {&skin.hood, {kHoodTex, kHoodColor, kHoodFade}},
      {&skin.body1, {kBody1Tex, kBody1Color, kBody1Fade}},
      {&skin.body2, {kBody2Tex, kBody2Color, kBody2Fade}},
  };
  for (const auto& [part, names] : parts) {
    // The backend owns the pixels; the scene side names the image.
    if (!part->texture.empty()) {
      materialPropertyBlock_.SetTexture(names.texture, std::make_shared<::Engine::Texture>(part->texture, 0, 0));
    }
    materialPropertyBlock_.SetColor(names.color, part->color);
    materialPropertyBlock_.SetFloat(names.fade, part->colorToTextureFade);
  }
  ApplyToEveryRenderer(materialPropertyBlock_);
}

void CarObject::SetSpecialSkin() { ChangeMaterial(specialSkinMaterial); }

void CarObject::SetDefaultSkin() {
  ChangeMaterial(normalSkinMaterial);
  ApplyToEveryRenderer(defaultPropertyBlock_);
}

void CarObject::RandomSkin(std::int32_t seed) {
  auto* shop = Shop();
  if (!shop || shop->shopSkins.empty()) return;
  std::shared_ptr<const CarSkin> skin;
  {
    ::Engine::Random::SeededScope seeded(seed);
    skin = shop->shopSkins[static_cast<std::size_t>(::Engine::Random::Range(0, static_cast<int>(shop->shopSkins.size())))];
  }
  SetSkin(std::move(skin));
}

void CarObject::ChangeMaterial(const std::shared_ptr<::Engine::Material>& material) {
  // A model without that material keeps what it wears rather than going blank.
  if (!material) return;
  for (auto& ref : meshRenderers_) {
    auto* renderer = ref.Get();
    if (!renderer) continue;
    const auto current = renderer->SharedMaterial();
    if (current && current->Name() == material->Name()) return;
    renderer->SetSharedMaterial(material);
  }
}

const ::Engine::MaterialPropertyBlock& CarObject::MaterialPropertyBlock() {
  if (!meshRenderers_.empty()) {
    materialPropertyBlock_.Clear();
    if (auto* first = meshRenderers_.front().Get()) first->GetPropertyBlock(materialPropertyBlock_);
  }
  return materialPropertyBlock_;
}

void CarObject::ApplyToEveryRenderer(const ::Engine::MaterialPropertyBlock& block) {
  for (auto& ref : meshRenderers_) {
    if (auto* renderer = ref.Get()) renderer->SetPropertyBlock(block);
  }
}

Shop::LevelShop* CarObject::Shop() {
  if (!shop_) shop_ = ::Engine::FindObjectOfType<Shop::LevelShop>(true);
  return shop_.Get();
}

std::string CarObject::icon() const { return loadSetting_ ? loadSetting_->icon : std::string(); }
std::string CarObject::specialIcon() const { return loadSetting_ ? loadSetting_->specialIcon : std::string(); }
std::int32_t CarObject::EngineLevel() const { return loadSetting_ ? loadSetting_->EngineLevel() : 0; }
std::int32_t CarObject::BoostLevel() const { return loadSetting_ ? loadSetting_->BoostLevel() : 0; }
std::int32_t CarObject::EffectiveEngineLevel() const { return loadSetting_ ? loadSetting_->EffectiveEngineLevel() : 0; }
std::int32_t CarObject::EffectiveBoostLevel() const { return loadSetting_ ? loadSetting_->EffectiveBoostLevel() : 0; }

void CarObject::UpdgradeEngineLevel() {
  if (!loadSetting_ || loadSetting_->EngineLevel() >= MaxEngineLevel) return;
  ++loadSetting_->GetData().engineAddLevel;
  loadSetting_->Save();
}

void CarObject::UpgradeBoostLevel() {
  if (!loadSetting_ || loadSetting_->BoostLevel() >= MaxBoostLevel) return;
  ++loadSetting_->GetData().boostAddLevel;
  loadSetting_->Save();
}

}  // namespace Game::Car
