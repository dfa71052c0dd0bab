#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Camera;
class RenderTexture;
class SceneObject;
}  // namespace Engine

namespace Game::Car {
class CarLoadSetting;
struct CarSkin;
}  // namespace Game::Car

namespace Game::Content {

// Pictures of the cars for the garage's lists: each car model in a skin, posed far below the level
// under its own camera, drawn into a render texture a few frames and then left alone (the camera and
// the model switched off), so that a list of pictures costs nothing after it has been drawn.
class CarPreviewStudio : public Engine::Behaviour {
 public:
  // Far below the road and the garage, out of every other camera's reach.
  static constexpr glm::vec3 kOrigin{0.0f, -2000.0f, 0.0f};
  static constexpr float kSlotSpacing = 30.0f;
  static constexpr int kWidth = 384;
  static constexpr int kHeight = 240;
  static constexpr int kFramesDrawn = 3;

  // The car's model in that skin (null: its own paint; a Default or Special skin: the model's own
  // looks), drawn once and kept; null when the model cannot be made.
  std::shared_ptr<Engine::RenderTexture> Picture(const Car::CarLoadSetting& car,
                                                 const std::shared_ptr<const Car::CarSkin>& skin);
  std::size_t PictureCount() const { return shots_.size(); }

 protected:
  void LateUpdate() override;

 private:
  struct Shot {
    std::string key;
    std::shared_ptr<Engine::RenderTexture> texture;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::SceneObject> model;
    int framesLeft = kFramesDrawn;
  };

  std::vector<Shot> shots_;
};

}  // namespace Game::Content
