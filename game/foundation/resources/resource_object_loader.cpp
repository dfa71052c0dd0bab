#include "game/foundation/resources/resource_object_loader.h"

#include <utility>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"

namespace Utils {

// The engine's packaged objects are prefab builders, built on the main thread; what is asynchronous
// is the hand-over: the request finishes at the next drain of the main-thread queue, at the start of
// a later frame, as a read from the package would.
struct ResourceObjectLoader::Request {
  std::string path;
  bool done = false;
  bool exists = false;
};

namespace {

std::string NoObjectMessage(const std::string& path) {
  return std::string(ResourceObjectLoader::kNoObject) + ": " + path;
}

}  // namespace

// A copy is idle: a loaded instance and a running request belong to the original.
ResourceObjectLoader::ResourceObjectLoader(const ResourceObjectLoader& other) : Behaviour(other) {}

void ResourceObjectLoader::Load(const std::string& path, CompletedCallback OnCompleted, FailCallback OnFail) {
  if (isLoaded_ || isLoading_) return;
  if (path.empty()) {
    ::Engine::Console::Error(NoObjectMessage(path), this);
    if (OnFail) OnFail();
    return;
  }
  loadedPath_ = path;
  onCompletedAction_ = std::move(OnCompleted);
  onFailAction_ = std::move(OnFail);
  waitForCallAction_ = true;
  SetEnabled(true);
  isLoaded_ = false;

  request_ = std::make_shared<Request>();
  request_->path = path;
  std::weak_ptr<Request> pending = request_;
  ::Engine::PostToMainThread([pending] {
    // Abandoned by Unload: nothing waits for the answer any more.
    auto request = pending.lock();
    if (!request) return;
    request->exists = ::Engine::Prefabs::Contains(request->path);
    request->done = true;
  });
  isLoading_ = true;
}

void ResourceObjectLoader::Unload() {
  SetEnabled(false);
  isLoaded_ = false;
  isLoading_ = false;
  waitForCallAction_ = false;
  onCompletedAction_ = nullptr;
  onFailAction_ = nullptr;
  request_.reset();
  if (auto* loaded = loadedObject_.Get()) ::Engine::Destroy(*loaded);
  loadedObject_.Reset();
}

float ResourceObjectLoader::LoadingProgress() const {
  if (isLoading_) return request_ && request_->done ? 1.0f : 0.0f;
  return isLoaded_ ? 1.0f : 0.0f;
}

void ResourceObjectLoader::Update() {
  // One or the other each frame: the callback comes on the frame after the load has finished.
  if (isLoading_) {
    if (request_ && request_->done) FinishLoading();
  } else if (waitForCallAction_) {
    DeliverCallback();
  }
}

void ResourceObjectLoader::FinishLoading() {
  isLoading_ = false;
  isLoaded_ = true;
  if (request_->exists) {
    loadedObject_ = ::Engine::Prefabs::Instantiate(request_->path, &Transform());
  } else {
    ::Engine::Console::Error(NoObjectMessage(request_->path), this);
  }
  request_.reset();
}

void ResourceObjectLoader::DeliverCallback() {
  SetEnabled(false);
  waitForCallAction_ = false;
  if (auto* loaded = loadedObject_.Get()) {
    auto completed = std::exchange(onCompletedAction_, nullptr);
    onFailAction_ = nullptr;
    if (completed) completed(*loaded);
    return;
  }
  if (auto failed = onFailAction_) failed();
  Unload();
}

}  // namespace Utils
