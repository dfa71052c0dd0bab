/*
 * Controls the paint, wheels, booster and upgrade levels of one car model. Awake gathers the
 * renderers and drive parts that the other methods work on, then disables the component. A skin
 * change picks a shared material first and then writes a property block over it, so the paint can
 * vary without a material per colour. Levels are read from and saved through the shared load
 * setting. While the component runs, the fixed step moves the motor wheels according to
 * isBoosting, and the frame update moves the wheel visuals and passes on the burning flags.
 */
#include "game/duel/car/car_object.h"

#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "game/duel/car/car_booster.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/car_wheel.h"
#include "game/duel/car/level_shop.h"
#include "game/foundation/utils/node_extensions.h"

namespace Game::Car {

namespace {

// The shader property names for one paintable part. These are views, so the text they point to
// must outlive the table that uses them.
struct PartProperties {
  std::string_view texture;
  std::string_view color;
  std::string_view fade;
};

}  // namespace

// A copy collects its own renderers, wheels, body, pieces and booster when it is created; what it
// shares with the original is the model data.
CarObject::CarObject(const CarObject& other)
    : Behaviour(other),
      steeringWheels(other.steeringWheels),
      motorWheels(other.motorWheels),
      hook(other.hook),
      wheelsMoveYSpeed(other.wheelsMoveYSpeed),
      wheelsMoveYOffset(other.wheelsMoveYOffset),
      OmmitIsGroundedWhenIsBurningGum(other.OmmitIsGroundedWhenIsBurningGum),
      normalSkinMaterial(other.normalSkinMaterial),
      specialSkinMaterial(other.specialSkinMaterial),
      specialSkinPrice(other.specialSkinPrice),
      specialSkinCanBeUnlockedByAd(other.specialSkinCanBeUnlockedByAd),
      loadSetting_(other.loadSetting_) {}

// The copy constructor takes these references as they are, still naming the original's parts; this
// step redirects them to the copy's own. A scene reference added to that constructor needs a line
// here too.
void CarObject::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(steeringWheels);
  remap(motorWheels);
  remap(hook);
}

void CarObject::Awake() {
  // The paint must be collected first: CollectDriveParts measures the collider from the first
  // entry of meshRenderers_, and with an empty list the size and centre would stay zero.
  CollectPaint();
  CollectDriveParts();
  // The model waits switched off until its car plays.
  SetEnabled(false);
}

void CarObject::CollectDriveParts() {
  allWheels_.clear();
  for (auto* wheel : GameObject().GetComponentsInChildren<CarWheel>(true)) allWheels_.emplace_back(wheel);
  body_.Reset();
  // The first child is taken as the body, so the order of children in the model matters. A model
  // without children has no body, and its users check for that.
  if (Transform().ChildCount() > 0) {
    auto& first = Transform().GetChild(0);
    body_ = &first.GameObject();
    ::Utils::NodeExtensions::SetLayerRecursively(first.GameObject(), kBodyLayer);
  }
  carPieces = GameObject().GetComponentInChildren<CarPieces>(true);
  booster = GameObject().GetComponentInChildren<CarBooster>(true);
  colliderSize_ = glm::vec3(0.0f);
  colliderCenter_ = glm::vec3(0.0f);
  if (!meshRenderers_.empty()) {
    if (auto* first = meshRenderers_.front().Get()) {
      // Only the first painted renderer is measured. The size is kept as it is in world space,
      // while the centre is converted to this model's local space.
      const auto bounds = first->WorldBounds();
      colliderSize_ = bounds.Size();
      colliderCenter_ = Transform().InverseTransformPoint(bounds.center);
    }
  }
}

void CarObject::CollectPaint() {
  materialPropertyBlock_.Clear();
  clearPropertyBlock_.Clear();
  defaultPropertyBlock_.Clear();
  meshRenderers_.clear();
  for (auto* renderer : GameObject().GetComponentsInChildren<::Engine::MeshRenderer>(true)) {
    // The tyres keep their own material: the paint is the body's (one flat colour per renderer).
    if (renderer->GameObject().GetComponentInParent<CarWheel>(true)) continue;
    meshRenderers_.emplace_back(renderer);
    // Each renderer overwrites the last: the default paint is the last renderer's, as it always was.
    renderer->GetPropertyBlock(materialPropertyBlock_);
    renderer->GetPropertyBlock(defaultPropertyBlock_);
  }
}

void CarObject::SetSkin(std::shared_ptr<const CarSkin> skin) {
  // A null skin changes nothing, and the current one stays recorded.
  if (!skin) return;
  currentSkin_ = skin;
  // Going back to the normal material first lets a colour or texture skin follow a special one.
  // For a special skin it is also what remains when the model has no special material.
  ChangeMaterial(normalSkinMaterial);
  switch (skin->type) {
    case CarSkin::Type::Special:
      ChangeMaterial(specialSkinMaterial);
      return;
    case CarSkin::Type::Default:
      // Puts back the paint read in CollectPaint, removing what an earlier colour or texture skin
      // had set.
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
    // Starting from the first renderer's block keeps the properties that are not set below. The
    // result goes to every renderer, so they all end up with the same block.
    if (auto* first = meshRenderers_.front().Get()) first->GetPropertyBlock(materialPropertyBlock_);
  }
  materialPropertyBlock_.SetColor(::Engine::Material::kColor, skin.mainColor);
  // Each row pairs a part of the skin with its property names. The loop treats the rows alike, so
  // another part needs only another row.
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
  // The material alone is not enough: a property block from an earlier skin would still cover its
  // colours.
  ApplyToEveryRenderer(defaultPropertyBlock_);
}

void CarObject::RandomSkin(std::int32_t seed) {
  auto* shop = Shop();
  if (!shop || shop->shopSkins.empty()) return;
  std::shared_ptr<const CarSkin> skin;
  {
    ::Engine::Random::SeededScope seeded(seed);
    // The index relies on Range leaving out its upper bound: five skins must give 0 to 4. The
    // empty list was ruled out above.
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
    // Materials are compared by name, not by pointer, so another material object with the same
    // name counts as already worn and is not applied.
    if (current && current->Name() == material->Name()) return;
    renderer->SetSharedMaterial(material);
  }
}

const ::Engine::MaterialPropertyBlock& CarObject::MaterialPropertyBlock() {
  // The block is read afresh from the first renderer. Without renderers the last contents are
  // returned. The result refers to the member, so a later repaint changes what the caller sees.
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
  // The search includes inactive objects and is repeated only while the reference is empty.
  if (!shop_) shop_ = ::Engine::FindObjectOfType<Shop::LevelShop>(true);
  return shop_.Get();
}

// A model that has not been given a load setting yet answers with empty text here and with level 0
// below.
std::string CarObject::icon() const { return loadSetting_ ? loadSetting_->icon : std::string(); }
std::string CarObject::specialIcon() const { return loadSetting_ ? loadSetting_->specialIcon : std::string(); }
std::int32_t CarObject::EngineLevel() const { return loadSetting_ ? loadSetting_->EngineLevel() : 0; }
std::int32_t CarObject::BoostLevel() const { return loadSetting_ ? loadSetting_->BoostLevel() : 0; }
std::int32_t CarObject::EffectiveEngineLevel() const { return loadSetting_ ? loadSetting_->EffectiveEngineLevel() : 0; }
std::int32_t CarObject::EffectiveBoostLevel() const { return loadSetting_ ? loadSetting_->EffectiveBoostLevel() : 0; }

void CarObject::UpdgradeEngineLevel() {
  // The limit applies to base plus bought levels. If the maximum were 10, a car with base 4 could
  // buy six.
  if (!loadSetting_ || loadSetting_->EngineLevel() >= MaxEngineLevel) return;
  ++loadSetting_->GetData().engineAddLevel;
  // Saved at once, so the purchase does not depend on a later save. The setting is shared, so
  // other holders of it see the new level too.
  loadSetting_->Save();
}

void CarObject::UpgradeBoostLevel() {
  if (!loadSetting_ || loadSetting_->BoostLevel() >= MaxBoostLevel) return;
  ++loadSetting_->GetData().boostAddLevel;
  loadSetting_->Save();
}

::Engine::SceneObject* CarObject::Body() const { return body_.Get(); }

void CarObject::ReleaseBreak() {
  for (auto& ref : allWheels_) {
    if (auto* wheel = ref.Get()) {
      // Only the brake torque is cleared; a wheel without a collider is skipped.
      if (auto* collider = wheel->WheelCollider()) collider->SetBrakeTorque(0.0f);
    }
  }
}

void CarObject::Boost(bool on) {
  // Set before the effect is looked up, so the motor wheels still move on a model that has no
  // booster.
  isBoosting = on;
  auto* effect = booster.Get();
  if (!effect) return;
  if (on) {
    effect->Play();
  } else {
    effect->Stop();
  }
}

void CarObject::Restore() {
  if (auto* pieces = carPieces.Get()) pieces->Restore();
  if (auto* body = body_.Get()) body->SetActive(true);
  // Returns to the disabled state Awake leaves, so the car has to enable the model again before it
  // plays.
  SetEnabled(false);
  if (auto* effect = booster.Get()) effect->Restore();
  for (auto& ref : allWheels_) {
    if (auto* wheel = ref.Get()) wheel->Restore();
  }
}

void CarObject::SetTurningWheelDelta(float delta) {
  for (auto& ref : steeringWheels) {
    if (auto* wheel = ref.Get()) wheel->turningWheelDelta = delta;
  }
}

void CarObject::FixedUpdate() { SinkMotorWheels(::Engine::Time::FixedDeltaTime()); }

void CarObject::SinkMotorWheels(float stepLength) {
  // The first motor wheel supplies the rest height for the whole set, so nothing can be moved
  // without it.
  if (motorWheels.empty() || !motorWheels.front()) return;
  // Stored once, on the first step, before this method has moved a wheel. Read again later, it
  // would include the boost offset and the wheels would drift further with each boost.
  if (!motorWheelsY_) motorWheelsY_ = motorWheels.front()->Transform().LocalPosition().y;
  const float target = *motorWheelsY_ + (isBoosting ? wheelsMoveYOffset : 0.0f);
  for (auto& ref : motorWheels) {
    auto* wheel = ref.Get();
    if (!wheel) continue;
    glm::vec3 position = wheel->Transform().LocalPosition();
    // Each step covers a share of the remaining distance. With rest height 0.30, offset 0.05,
    // speed 5 and a step of 0.02 the share is 0.1, so boosting moves the wheel to 0.305 and then
    // 0.3095. When the boost ends, the same formula brings it back.
    position.y = ::Engine::Mathf::Lerp(position.y, target, stepLength * wheelsMoveYSpeed);
    wheel->Transform().SetLocalPosition(position);
  }
}

void CarObject::Update() { UpdateWheelVisuals(); }

// The skid marks read the spin flags of the frame before; the flags follow the model afterwards.
void CarObject::UpdateWheelVisuals() {
  // Every wheel gets its new pose before any skid mark is updated, which is why these are separate
  // loops.
  for (auto& ref : allWheels_) {
    if (auto* wheel = ref.Get()) wheel->UpdateWorldPose();
  }
  for (auto& ref : motorWheels) {
    if (auto* wheel = ref.Get()) wheel->SkidMarkUpdate();
  }
  for (auto& ref : motorWheels) {
    if (auto* wheel = ref.Get()) {
      // Copied on every frame, so a change of either flag on the car reaches the wheels without a
      // separate call.
      wheel->isBurningGum = isBurningGum;
      wheel->ommitIsGrounded = OmmitIsGroundedWhenIsBurningGum;
    }
  }
}

}  // namespace Game::Car
