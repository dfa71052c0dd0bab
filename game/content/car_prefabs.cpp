#include "game/content/car_prefabs.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_object.h"

namespace Game::Content {

namespace {

struct CarShape {
  std::string path;
  glm::vec3 bodySize;
  glm::vec3 hoodSize;
  float wheelRadius;
  Engine::Color paint;
  std::int32_t specialSkinPrice;
  bool specialSkinCanBeUnlockedByAd;
};

// Shipped with the catalogue in resources/Cars/Settings: each car's "path" names one of these.
const CarShape kCarShapes[] = {
    {"Cars/Models/Digger", {1.8f, 1.0f, 3.6f}, {1.6f, 0.5f, 1.2f}, 0.55f, {0.9f, 0.7f, 0.1f}, 500, false},
    {"Cars/Models/Racer", {1.6f, 0.6f, 4.0f}, {1.4f, 0.3f, 1.4f}, 0.4f, {0.8f, 0.1f, 0.1f}, 750, true},
    {"Cars/Models/Hauler", {2.2f, 1.4f, 5.0f}, {2.0f, 0.9f, 1.6f}, 0.65f, {0.2f, 0.4f, 0.8f}, 1000, false},
};

std::shared_ptr<Engine::Material> MakePaint(std::string_view name, Engine::Color color) {
  auto material = std::make_shared<Engine::Material>();
  material->SetName(std::string(name));
  material->SetMainColor(color);
  return material;
}

Engine::SceneObject& AddPart(Engine::SceneObject& root, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                             const std::shared_ptr<Engine::Material>& material, glm::vec3 position) {
  auto& part = Engine::SceneObject::Create(name);
  part.Transform().SetParent(&root.Transform());
  part.Transform().SetLocalPosition(position);
  part.AddComponent<Engine::MeshFilter>().SetSharedMesh(std::move(mesh));
  part.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(material);
  return part;
}

void BuildCar(Engine::SceneObject& root, const CarShape& shape, const std::shared_ptr<Engine::Material>& paint,
              const std::shared_ptr<Engine::Material>& special, const std::shared_ptr<Engine::Material>& tyres) {
  const float bodyY = shape.wheelRadius + shape.bodySize.y * 0.5f;
  AddPart(root, "Body", Engine::Mesh::CreateBox(shape.bodySize), paint, {0.0f, bodyY, 0.0f});
  AddPart(root, "Hood", Engine::Mesh::CreateBox(shape.hoodSize), paint,
          {0.0f, bodyY + (shape.bodySize.y + shape.hoodSize.y) * 0.5f, -shape.bodySize.z * 0.1f});
  // The cylinder stands along y; a quarter turn about z lays it along the axle.
  const auto axle = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  const float x = shape.bodySize.x * 0.5f;
  const float z = shape.bodySize.z * 0.35f;
  const glm::vec3 wheels[] = {{-x, shape.wheelRadius, z}, {x, shape.wheelRadius, z}, {-x, shape.wheelRadius, -z},
                              {x, shape.wheelRadius, -z}};
  int index = 0;
  for (const auto& position : wheels) {
    auto& wheel = AddPart(root, "Wheel" + std::to_string(++index),
                          Engine::Mesh::CreateCylinder(16, shape.wheelRadius, 0.3f), tyres, position);
    wheel.Transform().SetLocalRotation(axle);
  }
  auto& car = root.AddComponent<Game::Car::CarObject>();
  car.normalSkinMaterial = paint;
  car.specialSkinMaterial = special;
  car.specialSkinPrice = shape.specialSkinPrice;
  car.specialSkinCanBeUnlockedByAd = shape.specialSkinCanBeUnlockedByAd;
}

}  // namespace

void RegisterCarPrefabs() {
  auto tyres = MakePaint("CarTyres", {0.1f, 0.1f, 0.1f});
  for (const auto& shape : kCarShapes) {
    auto paint = MakePaint(kCarNormalMaterial, shape.paint);
    auto special = MakePaint(kCarSpecialMaterial, {0.85f, 0.75f, 0.3f});
    Engine::Prefabs::Register(shape.path, [shape, paint, special, tyres](Engine::SceneObject& root) {
      BuildCar(root, shape, paint, special, tyres);
    });
  }
}

}  // namespace Game::Content
