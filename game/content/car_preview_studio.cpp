/*
 * Draws car pictures through a cache of shots. Picture looks for a shot with the same key and,
 * when there is none, makes the model, dresses it, points a camera with its own texture at it and
 * records the result. LateUpdate then counts the shot's frames down. Both work on one list, whose
 * length also picks the next model's place; no shot is removed here, so no place is handed out
 * twice.
 */
#include "game/content/car_preview_studio.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/content/ui_palette.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"

namespace Game::Content {

namespace {

// The type is part of the key so that skins sharing a name but not a type get separate pictures.
std::string ShotKey(const Car::CarLoadSetting& car, const Car::CarSkin* skin) {
  if (!skin) return car.uniqueName;
  return car.uniqueName + "/" + skin->name + "/" + std::to_string(static_cast<int>(skin->type));
}

void Dress(Car::CarObject& model, const std::shared_ptr<const Car::CarSkin>& skin) {
  if (!skin) return;
  switch (skin->type) {
    case Car::CarSkin::Type::Default:
      model.SetDefaultSkin();
      break;
    case Car::CarSkin::Type::Special:
      model.SetSpecialSkin();
      break;
    default:
      model.SetSkin(skin);
      break;
  }
}

}  // namespace

std::shared_ptr<Engine::RenderTexture> CarPreviewStudio::Picture(const Car::CarLoadSetting& car,
                                                                 const std::shared_ptr<const Car::CarSkin>& skin) {
  const std::string key = ShotKey(car, skin.get());
  for (const auto& shot : shots_) {
    if (shot.key == key) return shot.texture;
  }
  // Read before the new shot is stored, so the first model stands at x 0 and the third at x 60.
  const glm::vec3 slot = kOrigin + glm::vec3(kSlotSpacing * static_cast<float>(shots_.size()), 0.0f, 0.0f);
  auto* model = Engine::Prefabs::Instantiate(car.path, &Transform());
  // A failure stores no shot: the place stays free, and the next request for this car tries again.
  if (!model) {
    Engine::Console::Warning("CarPreviewStudio: no model at \"" + car.path + "\" for " + car.uniqueName);
    return nullptr;
  }
  model->Transform().SetPosition(slot);
  // Three-quarter view from the front left, as a showroom shows a car.
  model->Transform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 215.0f, 0.0f))));
  // Framed by the model's own size, so that a bus fits as well as a buggy.
  glm::vec3 size{2.0f, 1.6f, 4.0f};
  if (auto* carObject = model->GetComponent<Car::CarObject>()) {
    Dress(*carObject, skin);
    if (carObject->ColliderSize().x > 0.0f) size = carObject->ColliderSize();
  }
  // Height counts 1.7 times because the picture is wider than tall. The fallback size gives an
  // extent of 4 (its height only reaches 2.72) and a distance of 4 * 1.45 + 1.2 = 7.
  const float extent = std::max({size.x, size.z, size.y * 1.7f});
  const float distance = extent * 1.45f + 1.2f;

  auto& cameraObject = Engine::SceneObject::Create("PreviewCamera " + key);
  cameraObject.Transform().SetParent(&Transform(), false);
  cameraObject.Transform().SetPosition(slot + glm::vec3(0.0f, distance * 0.38f, distance));
  cameraObject.Transform().LookAt(slot + glm::vec3(0.0f, size.y * 0.6f, 0.0f));
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  camera.fieldOfView = 36.0f;
  camera.clearFlags = Engine::CameraClearFlags::SolidColor;
  // Clear where there is no car, so the picture sits on whatever slot shows it.
  camera.backgroundColor = {Palette::kPanelInset.r, Palette::kPanelInset.g, Palette::kPanelInset.b, 0.0f};
  camera.depth = -10.0f;
  auto texture = std::make_shared<Engine::RenderTexture>(kWidth, kHeight);
  camera.targetTexture = texture;
  shots_.push_back({key, texture, &camera, model, kFramesDrawn});
  return texture;
}

void CarPreviewStudio::LateUpdate() {
  for (auto& shot : shots_) {
    if (shot.framesLeft <= 0) continue;
    // From 3 frames, the first two calls leave 2 and 1 and stop here; the third reaches 0 and goes
    // on to switch off.
    if (--shot.framesLeft > 0) continue;
    if (auto* camera = shot.camera.Get()) camera->SetEnabled(false);
    if (auto* model = shot.model.Get()) model->SetActive(false);
  }
}

}  // namespace Game::Content
