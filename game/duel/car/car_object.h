#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class MeshRenderer;
}

namespace Game::Shop {
class LevelShop;
}

namespace Game::Car {

class CarLoadSetting;
struct CarSkin;

// The root component of a car model: here its paint and its catalogue entry. The drive members
// live with the car's drive model.
class CarObject : public ::Engine::Behaviour {
 public:
  static constexpr std::int32_t MaxEngineLevel = 10;
  static constexpr std::int32_t MaxBoostLevel = 10;

  static constexpr std::string_view kWheelArchesTex = "_WheelArchesTex";
  static constexpr std::string_view kWheelArchesColor = "_WheelArchesColor";
  static constexpr std::string_view kWheelArchesFade = "_WheelArchesFade";
  static constexpr std::string_view kHoodTex = "_HoodTex";
  static constexpr std::string_view kHoodColor = "_HoodColor";
  static constexpr std::string_view kHoodFade = "_HoodFade";
  static constexpr std::string_view kBody1Tex = "_Body1Tex";
  static constexpr std::string_view kBody1Color = "_Body1Color";
  static constexpr std::string_view kBody1Fade = "_Body1Fade";
  static constexpr std::string_view kBody2Tex = "_Body2Tex";
  static constexpr std::string_view kBody2Color = "_Body2Color";
  static constexpr std::string_view kBody2Fade = "_Body2Fade";

  CarObject() = default;
  CarObject(const CarObject& other);

  // A missing skin changes nothing.
  void SetSkin(std::shared_ptr<const CarSkin> skin);
  void SetSpecialSkin();
  void SetDefaultSkin();
  // The same seed always picks the same shop skin; the shared random sequence is left where it was.
  void RandomSkin(std::int32_t seed);
  // Stops at the first renderer that already wears a material of that name.
  void ChangeMaterial(const std::shared_ptr<::Engine::Material>& material);
  // The first renderer's current paint.
  const ::Engine::MaterialPropertyBlock& MaterialPropertyBlock();
  bool IsMaterialBlockInited() const { return WasCreated(); }
  const std::shared_ptr<const CarSkin>& CurrentSkin() const { return currentSkin_; }

  // The catalogue entry this model was loaded for; the loader sets it.
  const std::shared_ptr<CarLoadSetting>& LoadSetting() const { return loadSetting_; }
  void SetLoadSetting(std::shared_ptr<CarLoadSetting> setting) { loadSetting_ = std::move(setting); }
  std::string icon() const;
  std::string specialIcon() const;
  std::int32_t EngineLevel() const;
  std::int32_t BoostLevel() const;
  std::int32_t EffectiveEngineLevel() const;
  std::int32_t EffectiveBoostLevel() const;
  // One bought level more, saved at once; nothing past the maximum.
  void UpdgradeEngineLevel();
  void UpgradeBoostLevel();

  const std::vector<::Engine::Ref<::Engine::MeshRenderer>>& MeshRenderers() const { return meshRenderers_; }

  std::shared_ptr<::Engine::Material> normalSkinMaterial;
  std::shared_ptr<::Engine::Material> specialSkinMaterial;
  std::int32_t specialSkinPrice = 0;
  bool specialSkinCanBeUnlockedByAd = false;

 protected:
  void Awake() override;

 private:
  void PaintParts(const CarSkin& skin);
  void ApplyToEveryRenderer(const ::Engine::MaterialPropertyBlock& block);
  Shop::LevelShop* Shop();

  std::vector<::Engine::Ref<::Engine::MeshRenderer>> meshRenderers_;
  ::Engine::MaterialPropertyBlock materialPropertyBlock_;
  ::Engine::MaterialPropertyBlock clearPropertyBlock_;
  ::Engine::MaterialPropertyBlock defaultPropertyBlock_;
  std::shared_ptr<const CarSkin> currentSkin_;
  std::shared_ptr<CarLoadSetting> loadSetting_;
  ::Engine::Ref<Shop::LevelShop> shop_;
};

}  // namespace Game::Car
