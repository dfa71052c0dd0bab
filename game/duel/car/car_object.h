#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class MeshRenderer;
class RefRemap;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Game::Shop {
class LevelShop;
}

namespace Game::Car {

class CarBooster;
class CarLoadSetting;
class CarPieces;
class CarWheel;
struct CarSkin;

// The root component of a car model: its wheels, hook, booster and pre-fractured pieces for the
// drive and the match, its paint and its catalogue entry. Disabled from creation until the car's
// Play (and during the start mini-game's drift), so its wheel visuals run only while a match runs.
class CarObject : public ::Engine::Behaviour {
 public:
  static constexpr std::int32_t MaxEngineLevel = 10;
  static constexpr std::int32_t MaxBoostLevel = 10;
  // The model's first child and everything under it.
  static constexpr int kBodyLayer = 20;
  // After the car's own drive, within a physics step.
  static constexpr int kExecutionOrder = -190;
  int ExecutionOrder() const override { return kExecutionOrder; }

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
  // A copy takes the model data (its references remapped into the copy) and collects its own parts
  // when it is created.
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

  // Every mesh renderer under the model but the wheels'.
  const std::vector<::Engine::Ref<::Engine::MeshRenderer>>& MeshRenderers() const { return meshRenderers_; }

  // Brake torque 0 on every wheel.
  void ReleaseBreak();
  // Records the flag and plays or stops the booster effect when the model has one.
  void Boost(bool on);
  void Restore();
  void SetTurningWheelDelta(float delta);
  // Does nothing: the cars never brake.
  void Break(float torque) {}

  // Found at creation.
  const std::vector<::Engine::Ref<CarWheel>>& AllWheels() const { return allWheels_; }
  ::Engine::SceneObject* Body() const;
  bool IsBooster() const { return static_cast<bool>(booster); }
  // The bounds size of the first renderer under the model, taken at creation.
  glm::vec3 ColliderSize() const { return colliderSize_; }
  // The centre of those bounds in the model's own frame.
  glm::vec3 ColliderCenter() const { return colliderCenter_; }

  // Model data.
  std::vector<::Engine::Ref<CarWheel>> steeringWheels;
  std::vector<::Engine::Ref<CarWheel>> motorWheels;
  // Where the rope attaches.
  ::Engine::Ref<::Engine::Transform> hook;
  float wheelsMoveYSpeed = 5.0f;
  float wheelsMoveYOffset = -0.4f;

  // Found at creation among the children (the pieces inactive).
  ::Engine::Ref<CarPieces> carPieces;
  ::Engine::Ref<CarBooster> booster;

  bool isBoosting = false;
  // Wheel spin with smoke and skid marks, also off the ground when the second flag is set.
  bool isBurningGum = false;
  bool OmmitIsGroundedWhenIsBurningGum = false;

  std::shared_ptr<::Engine::Material> normalSkinMaterial;
  std::shared_ptr<::Engine::Material> specialSkinMaterial;
  std::int32_t specialSkinPrice = 0;
  bool specialSkinCanBeUnlockedByAd = false;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  // Creation: wheels, body (to the body layer), pieces, booster and the collider size.
  void CollectDriveParts();
  // Each physics step while enabled: the motor wheels sink towards rest + wheelsMoveYOffset while
  // boosting, else back to rest.
  void SinkMotorWheels(float stepLength);
  // Each frame while enabled: wheel poses, the motor wheels' skid marks, then their spin flags.
  void UpdateWheelVisuals();

  std::vector<::Engine::Ref<CarWheel>> allWheels_;
  ::Engine::Ref<::Engine::SceneObject> body_;
  glm::vec3 colliderSize_{0.0f};
  glm::vec3 colliderCenter_{0.0f};
  // The first motor wheel's resting local height, taken on the first physics step.
  std::optional<float> motorWheelsY_;

  void CollectPaint();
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
