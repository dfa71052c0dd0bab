#include "game/content/car_prefabs.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_booster.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_wheel.h"
#include "game/duel/car/easy_suspension.h"
#include "game/content/duel_car_content.h"
#include "game/foundation/utils/node_extensions.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;

// A painted box on the body, in the model's frame.
struct Part {
  const char* name;
  glm::vec3 size;
  glm::vec3 position;
};

struct Wheels {
  float frontRadius;
  float rearRadius;
  float width;
};

struct CarShape {
  const char* name;
  // The body's main box (the model's first renderer: the car object's collider takes its bounds)
  // and the height of its bottom above the road while the car stands on its wheels.
  glm::vec3 bodySize;
  float bodyBottom;
  Wheels wheels;
  Engine::Color paint;
  std::int32_t specialSkinPrice;
  bool specialSkinCanBeUnlockedByAd;
  std::vector<Part> parts;
};

// How far a resting wheel hangs below its top: EasySuspension's defaults (natural frequency 10,
// the spring's rest at half its travel) make the travel |g| / (0.5 x 10^2) and the wheel rests
// halfway down it. The models are laid out so that the road is at y = 0 when the car stands on its
// wheels.
constexpr float kNaturalFrequency = 10.0f;
constexpr float kSpringRest = 0.5f;
constexpr float kSuspensionTravel = 9.81f / (kSpringRest * kNaturalFrequency * kNaturalFrequency);
constexpr float kRestingExtension = kSuspensionTravel * (1.0f - kSpringRest);
constexpr float kWheelMass = 20.0f;
// A quarter of the car object's mass, for the first frame before EasySuspension tunes the springs.
constexpr float kSprungMassGuess = 250.0f;
constexpr float kPieceMass = 5.0f;
// The pieces' boxes are a little smaller than the parts they show, so that pieces lying side by
// side do not push each other apart before anything hits them.
constexpr float kPieceColliderShare = 0.96f;

// Shipped with the catalogue in resources/Cars/Settings (tools/duel_content/cars.py): each car's
// "path" names one of these. Wheel tops sit inside the body box, above its bottom, so that a car
// resting on its body still has its wheel rays start above the road.
const std::vector<CarShape>& Shapes() {
  static const std::vector<CarShape> shapes = {
      {"Digger", {2.0f, 1.0f, 3.6f}, 0.35f, {0.55f, 0.55f, 0.4f}, {0.95f, 0.72f, 0.08f}, 500, false,
       {{"Cabin", {1.6f, 0.9f, 1.4f}, {0.0f, 1.8f, -0.5f}},
        {"Arm", {0.3f, 0.3f, 1.2f}, {0.0f, 1.2f, 1.7f}},
        {"Bucket", {2.2f, 0.7f, 0.5f}, {0.0f, 0.6f, 2.2f}}}},
      {"Racer", {1.8f, 0.55f, 4.2f}, 0.25f, {0.4f, 0.4f, 0.35f}, {0.85f, 0.08f, 0.08f}, 750, true,
       {{"Cockpit", {1.2f, 0.4f, 1.4f}, {0.0f, 1.0f, -0.2f}},
        {"SpoilerPost", {0.15f, 0.35f, 0.15f}, {0.0f, 0.97f, -1.85f}},
        {"Spoiler", {1.9f, 0.08f, 0.5f}, {0.0f, 1.18f, -1.9f}}}},
      {"Hauler", {2.3f, 1.2f, 5.2f}, 0.4f, {0.65f, 0.65f, 0.45f}, {0.15f, 0.35f, 0.8f}, 1000, false,
       {{"Cab", {2.2f, 1.2f, 1.6f}, {0.0f, 2.2f, 1.7f}},
        {"Cargo", {2.3f, 1.6f, 3.3f}, {0.0f, 2.4f, -0.9f}}}},
      {"Buggy", {1.7f, 0.5f, 3.0f}, 0.45f, {0.6f, 0.6f, 0.45f}, {1.0f, 0.5f, 0.05f}, 600, true,
       {{"PostFrontLeft", {0.1f, 0.9f, 0.1f}, {-0.7f, 1.4f, 0.5f}},
        {"PostFrontRight", {0.1f, 0.9f, 0.1f}, {0.7f, 1.4f, 0.5f}},
        {"PostRearLeft", {0.1f, 0.9f, 0.1f}, {-0.7f, 1.4f, -0.7f}},
        {"PostRearRight", {0.1f, 0.9f, 0.1f}, {0.7f, 1.4f, -0.7f}},
        {"Roof", {1.5f, 0.1f, 1.4f}, {0.0f, 1.9f, -0.1f}}}},
      {"Pickup", {2.0f, 0.8f, 4.6f}, 0.35f, {0.5f, 0.5f, 0.4f}, {0.2f, 0.6f, 0.25f}, 800, false,
       {{"Cab", {1.9f, 0.9f, 1.6f}, {0.0f, 1.6f, 0.5f}},
        {"BedLeft", {0.1f, 0.5f, 2.0f}, {-0.95f, 1.4f, -1.3f}},
        {"BedRight", {0.1f, 0.5f, 2.0f}, {0.95f, 1.4f, -1.3f}},
        {"Tailgate", {2.0f, 0.5f, 0.1f}, {0.0f, 1.4f, -2.25f}}}},
      {"Tractor", {1.6f, 0.9f, 3.2f}, 0.35f, {0.45f, 0.8f, 0.5f}, {0.75f, 0.12f, 0.1f}, 900, false,
       {{"Cabin", {1.4f, 1.3f, 1.2f}, {0.0f, 1.9f, -0.7f}},
        {"Hood", {1.2f, 0.5f, 1.6f}, {0.0f, 1.5f, 0.8f}},
        {"Exhaust", {0.15f, 0.9f, 0.15f}, {0.4f, 2.0f, 1.1f}}}},
      {"Bus", {2.4f, 2.2f, 7.0f}, 0.45f, {0.6f, 0.6f, 0.45f}, {0.95f, 0.85f, 0.2f}, 1200, true,
       {{"Roof", {2.3f, 0.15f, 6.8f}, {0.0f, 2.72f, 0.0f}},
        {"Bumper", {2.5f, 0.3f, 0.2f}, {0.0f, 0.6f, 3.55f}}}},
      {"Bulldozer", {2.6f, 1.2f, 4.0f}, 0.35f, {0.6f, 0.6f, 0.8f}, {0.9f, 0.55f, 0.0f}, 1500, false,
       {{"Cabin", {1.8f, 1.2f, 1.6f}, {0.0f, 2.15f, -0.5f}},
        {"Blade", {3.2f, 1.2f, 0.25f}, {0.0f, 0.9f, 2.45f}},
        {"Ripper", {0.3f, 0.9f, 0.3f}, {0.0f, 0.6f, -2.15f}}}},
      {"Monster", {2.4f, 1.0f, 4.8f}, 0.9f, {1.05f, 1.05f, 0.7f}, {0.5f, 0.15f, 0.7f}, 1800, false,
       {{"Cabin", {2.0f, 0.8f, 1.8f}, {0.0f, 2.3f, -0.2f}},
        {"Lights", {1.6f, 0.2f, 0.2f}, {0.0f, 2.8f, 0.6f}}}},
      {"Tank", {2.8f, 0.9f, 5.0f}, 0.3f, {0.45f, 0.45f, 0.35f}, {0.33f, 0.4f, 0.2f}, 2000, false,
       {{"TrackLeft", {0.5f, 0.7f, 5.2f}, {-1.4f, 0.55f, 0.0f}},
        {"TrackRight", {0.5f, 0.7f, 5.2f}, {1.4f, 0.55f, 0.0f}},
        {"Turret", {1.8f, 0.7f, 2.0f}, {0.0f, 1.55f, -0.3f}},
        {"Barrel", {0.25f, 0.25f, 3.0f}, {0.0f, 1.6f, 2.0f}}}},
  };
  return shapes;
}

std::shared_ptr<Engine::Material> MakeMaterial(std::string_view name, Engine::Color color) {
  auto material = std::make_shared<Engine::Material>();
  material->SetName(std::string(name));
  material->SetMainColor(color);
  return material;
}

SceneObject& Child(SceneObject& parent, std::string name, glm::vec3 position = glm::vec3(0.0f)) {
  auto& child = SceneObject::Create(std::move(name));
  child.Transform().SetParent(&parent.Transform(), false);
  child.Transform().SetLocalPosition(position);
  return child;
}

SceneObject& AddMesh(SceneObject& parent, std::string name, std::shared_ptr<Engine::Mesh> mesh,
                     const std::shared_ptr<Engine::Material>& material, glm::vec3 position) {
  auto& part = Child(parent, std::move(name), position);
  part.AddComponent<Engine::MeshFilter>().SetSharedMesh(std::move(mesh));
  part.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(material);
  return part;
}

Engine::ParticleSystem& AddEffect(SceneObject& object, Engine::Color color, float lifetime, float speed, float size,
                                  float rate) {
  auto& effect = object.AddComponent<Engine::ParticleSystem>();
  effect.main.playOnAwake = false;
  effect.main.loop = true;
  effect.main.startLifetime = Engine::MinMaxCurve(lifetime * 0.7f, lifetime);
  effect.main.startSpeed = Engine::MinMaxCurve(speed * 0.6f, speed);
  effect.main.startSize = Engine::MinMaxCurve(size * 0.7f, size);
  effect.main.startColor = Engine::MinMaxGradient(color);
  effect.main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  effect.main.maxParticles = 200;
  effect.emission.rateOverTime = Engine::MinMaxCurve(rate);
  effect.shape.angle = 15.0f;
  effect.shape.radius = 0.2f;
  return effect;
}

// The body: its main box first (the renderer the collider and the pieces' paint come from), then
// the painted parts under it.
void AddBody(SceneObject& root, const CarShape& shape, const std::shared_ptr<Engine::Material>& paint) {
  auto& body = AddMesh(root, "Body", Engine::Mesh::CreateBox(shape.bodySize), paint,
                       {0.0f, shape.bodyBottom + shape.bodySize.y * 0.5f, 0.0f});
  for (const auto& part : shape.parts) {
    auto& piece = AddMesh(body, part.name, Engine::Mesh::CreateBox(part.size), paint, glm::vec3(0.0f));
    piece.Transform().SetPosition(part.position);
  }
}

// A wheel: its top (the collider's centre, on the wheel object) inside the body; the mesh holder
// first (it takes the collider's pose), the dust at the road under it (the skid marks' holder).
Game::Car::CarWheel& AddWheel(SceneObject& root, const std::string& name, glm::vec3 top, float radius, float width,
                              const std::shared_ptr<Engine::Material>& tyres, const std::shared_ptr<Engine::Material>& rims) {
  auto& wheel = Child(root, name, top);
  auto& collider = wheel.AddComponent<Engine::WheelCollider>();
  collider.SetRadius(radius);
  collider.SetMass(kWheelMass);
  collider.SetSuspensionDistance(kSuspensionTravel);
  const float spring = kSprungMassGuess * kNaturalFrequency * kNaturalFrequency;
  collider.SetSuspensionSpring({spring, 2.0f * 0.8f * kSprungMassGuess * kNaturalFrequency, kSpringRest});

  auto& mesh = Child(wheel, "Mesh", {0.0f, -kRestingExtension, 0.0f});
  // The cylinder stands along y; a quarter turn about z lays it along the axle.
  const auto axle = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  AddMesh(mesh, "Tyre", Engine::Mesh::CreateCylinder(16, radius, width), tyres, glm::vec3(0.0f))
      .Transform()
      .SetLocalRotation(axle);
  AddMesh(mesh, "Rim", Engine::Mesh::CreateCylinder(8, radius * 0.55f, width * 1.05f), rims, glm::vec3(0.0f))
      .Transform()
      .SetLocalRotation(axle);

  auto& dust = Child(wheel, "Dust", {0.0f, -top.y + 0.02f, 0.0f});
  AddEffect(dust, {0.75f, 0.68f, 0.55f, 0.8f}, 0.8f, 1.5f, 0.7f, 30.0f);
  return wheel.AddComponent<Game::Car::CarWheel>();
}

void AddWheels(SceneObject& root, Game::Car::CarObject& car, const CarShape& shape,
               const std::shared_ptr<Engine::Material>& tyres, const std::shared_ptr<Engine::Material>& rims) {
  const float x = shape.bodySize.x * 0.5f - 0.05f;
  const float front = shape.bodySize.z * 0.5f - shape.wheels.frontRadius - 0.15f;
  const float rear = -(shape.bodySize.z * 0.5f - shape.wheels.rearRadius - 0.15f);
  const float frontTop = shape.wheels.frontRadius + kRestingExtension;
  const float rearTop = shape.wheels.rearRadius + kRestingExtension;
  for (float side : {-1.0f, 1.0f}) {
    auto& wheel = AddWheel(root, side < 0 ? "WheelFrontLeft" : "WheelFrontRight", {side * x, frontTop, front},
                           shape.wheels.frontRadius, shape.wheels.width, tyres, rims);
    car.steeringWheels.emplace_back(&wheel);
  }
  for (float side : {-1.0f, 1.0f}) {
    auto& wheel = AddWheel(root, side < 0 ? "WheelRearLeft" : "WheelRearRight", {side * x, rearTop, rear},
                           shape.wheels.rearRadius, shape.wheels.width, tyres, rims);
    car.motorWheels.emplace_back(&wheel);
  }
}

void AddBooster(SceneObject& root, const CarShape& shape) {
  auto& booster = Child(root, "Booster", {0.0f, shape.bodyBottom + 0.3f, -shape.bodySize.z * 0.5f - 0.1f});
  auto& flame = Child(booster, "Flame");
  // Particles leave along the emitter's forward: turned to face backwards.
  flame.Transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  auto& effect = AddEffect(flame, {1.0f, 0.55f, 0.1f, 1.0f}, 0.3f, 6.0f, 0.5f, 80.0f);
  booster.AddComponent<Game::Car::CarBooster>().booster = &effect;
}

// The body's main box cut into a 2 x 2 x 3 grid. The rear row stays on the rope (the templates of
// the wreck piece, where the rope's hook is); the rest and every painted part fly apart.
void AddPieces(SceneObject& root, const CarShape& shape, const std::shared_ptr<Engine::Material>& paint) {
  auto& piecesObject = Child(root, "Pieces");
  auto& pieces = piecesObject.AddComponent<Game::Car::CarPieces>();
  const glm::vec3 bodyCentre{0.0f, shape.bodyBottom + shape.bodySize.y * 0.5f, 0.0f};
  auto& trigger = piecesObject.AddComponent<Engine::BoxCollider>();
  trigger.SetIsTrigger(true);
  trigger.SetSize(shape.bodySize);
  trigger.SetCenter(bodyCentre);

  constexpr int kAcross = 2;
  constexpr int kUp = 2;
  constexpr int kAlong = 3;
  static_assert(kAcross * kUp == kLargestRopePieceCount, "the wreck piece's slots follow the rear row");
  const glm::vec3 cell = shape.bodySize / glm::vec3(kAcross, kUp, kAlong);
  const glm::vec3 corner = bodyCentre - shape.bodySize * 0.5f;
  int index = 0;
  for (int k = 0; k < kAlong; ++k) {
    for (int j = 0; j < kUp; ++j) {
      for (int i = 0; i < kAcross; ++i) {
        const glm::vec3 centre = corner + cell * (glm::vec3(i, j, k) + 0.5f);
        const bool onRope = k == 0;
        auto& box = AddMesh(piecesObject, (onRope ? "RopePiece" : "Piece") + std::to_string(index++),
                            Engine::Mesh::CreateBox(cell), paint, centre);
        if (onRope) {
          pieces.toRopePieces.emplace_back(&box);
          continue;
        }
        box.AddComponent<Engine::BoxCollider>().SetSize(cell * kPieceColliderShare);
        auto& body = box.AddComponent<Engine::Rigidbody>();
        body.SetMass(kPieceMass);
        body.SetIsKinematic(true);
      }
    }
  }
  for (const auto& part : shape.parts) {
    auto& box = AddMesh(piecesObject, std::string("Piece") + part.name, Engine::Mesh::CreateBox(part.size), paint,
                        part.position);
    box.AddComponent<Engine::BoxCollider>().SetSize(part.size * kPieceColliderShare);
    auto& body = box.AddComponent<Engine::Rigidbody>();
    body.SetMass(kPieceMass);
    body.SetIsKinematic(true);
  }
  pieces.hook = &Child(piecesObject, "Hook", {0.0f, bodyCentre.y, -shape.bodySize.z * 0.5f - 0.05f}).Transform();
  Utils::NodeExtensions::SetLayerRecursively(piecesObject, Game::Car::CarPieces::kPiecesLayer);
  // The pieces' object draws nothing itself; its layer is its trap trigger's.
  piecesObject.SetLayer(Game::Car::CarPieces::kTrapTriggerLayer);
}

void BuildCar(SceneObject& root, const CarShape& shape, const std::shared_ptr<Engine::Material>& paint,
              const std::shared_ptr<Engine::Material>& special, const std::shared_ptr<Engine::Material>& tyres,
              const std::shared_ptr<Engine::Material>& rims) {
  AddBody(root, shape, paint);
  auto& car = root.AddComponent<Game::Car::CarObject>();
  AddWheels(root, car, shape, tyres, rims);
  car.hook = &Child(root, "Hook", {0.0f, shape.bodyBottom + shape.bodySize.y * 0.5f, -shape.bodySize.z * 0.5f - 0.05f})
                  .Transform();
  AddBooster(root, shape);
  AddPieces(root, shape, paint);
  auto& suspension = root.AddComponent<Game::Car::EasySuspension>();
  suspension.naturalFrequency = kNaturalFrequency;
  car.normalSkinMaterial = paint;
  car.specialSkinMaterial = special;
  car.specialSkinPrice = shape.specialSkinPrice;
  car.specialSkinCanBeUnlockedByAd = shape.specialSkinCanBeUnlockedByAd;
}

}  // namespace

std::vector<std::string> CarModelNames() {
  std::vector<std::string> names;
  for (const auto& shape : Shapes()) names.emplace_back(shape.name);
  return names;
}

void RegisterCarPrefabs() {
  auto tyres = MakeMaterial(kCarTyresMaterial, {0.08f, 0.08f, 0.08f});
  auto rims = MakeMaterial(kCarRimsMaterial, {0.7f, 0.7f, 0.72f});
  auto special = MakeMaterial(kCarSpecialMaterial, {0.85f, 0.72f, 0.25f});
  for (const auto& shape : Shapes()) {
    auto paint = MakeMaterial(kCarNormalMaterial, shape.paint);
    Engine::Prefabs::Register(std::string(kCarModelsFolder) + shape.name,
                              [&shape, paint, special, tyres, rims](SceneObject& root) {
                                BuildCar(root, shape, paint, special, tyres, rims);
                              });
  }
}

}  // namespace Game::Content
