#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class SceneObject;
}

namespace Utils {

// Loads one packaged object (a prefab registered by resource path) asynchronously and places the
// instance under its own node. The completion callback comes on a frame after the load finished,
// never inside Load, so callers may finish their own set-up after asking.
class ResourceObjectLoader : public ::Engine::Behaviour {
 public:
  static constexpr const char* kNoObject = "There isn't any object";

  using CompletedCallback = std::function<void(::Engine::SceneObject& loaded)>;
  using FailCallback = std::function<void()>;

  ResourceObjectLoader() = default;
  ResourceObjectLoader(const ResourceObjectLoader& other);

  // Ignored while loading or loaded. An empty path fails at once with an error line.
  void Load(const std::string& path, CompletedCallback OnCompleted, FailCallback OnFail);
  // Back to idle: the instance is destroyed and a load still running is abandoned without callback.
  void Unload();

  float LoadingProgress() const;
  ::Engine::SceneObject* LoadedObject() const { return loadedObject_.Get(); }
  bool IsLoading() const { return isLoading_; }
  bool IsLoaded() const { return isLoaded_; }
  const std::string& LoadedPath() const { return loadedPath_; }

 protected:
  void Update() override;

 private:
  struct Request;

  void FinishLoading();
  void DeliverCallback();

  ::Engine::Ref<::Engine::SceneObject> loadedObject_;
  bool isLoading_ = false;
  bool isLoaded_ = false;
  std::string loadedPath_;
  bool waitForCallAction_ = false;
  CompletedCallback onCompletedAction_;
  FailCallback onFailAction_;
  std::shared_ptr<Request> request_;
};

}  // namespace Utils
