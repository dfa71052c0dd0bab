#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

// Loads one scene by name and, a frame after it has loaded, hands its root objects to a success
// action (or calls the failure action when it has none). It takes one scene at a time: until that
// scene is unloaded, further requests are refused. The game itself does not use it.
class SceneLoader : public Engine::Behaviour {
 public:
  using Success = std::function<void(const std::vector<Engine::SceneObject*>&)>;
  using Failure = std::function<void()>;

  // Returns false when a scene is loaded or loading already.
  bool Load(const std::string& sceneName, bool async, bool additive, Success success, Failure failure = {});
  // Unloads the scene taken; returns false when there is none.
  bool Unload();
  bool IsBusy() const { return !sceneName_.empty(); }

 private:
  Engine::Routine AfterLoad(std::shared_ptr<Engine::AsyncOperation> operation, Success success, Failure failure);
  void Deliver(const Success& success, const Failure& failure);

  std::string sceneName_;
};

// Loads scenes additively and announces each one when its load has completed. The game itself does
// not use it.
class AdditiveSceneLoader : public Engine::Behaviour {
 public:
  void Load(const std::string& sceneName);
  void Unload(const std::string& sceneName);

  Engine::Event<Engine::Scene&> Loaded;
};
