/*
 * Loads and unloads scenes by name through the engine's SceneManager. SceneLoader keeps the name
 * it took in sceneName_, which doubles as its busy flag: Load sets it, AfterLoad waits, Deliver
 * looks the scene up by it, and Unload clears it. AdditiveSceneLoader keeps no such state and
 * raises Loaded from the operation's completion handler.
 */
#include "game/foundation/startup/scene_loader.h"

#include "engine/core/ref.h"
#include "engine/routine/async_operation.h"
#include "engine/scene/scene.h"

bool SceneLoader::Load(const std::string& sceneName, bool async, bool additive, Success success, Failure failure) {
  if (IsBusy()) return false;
  const auto mode = additive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single;
  std::shared_ptr<Engine::AsyncOperation> operation;
  if (async) {
    operation = Engine::SceneManager::LoadSceneAsync(sceneName, mode);
    if (!operation) return false;
  } else if (Engine::SceneManager::LoadScene(sceneName, mode) == nullptr) {
    return false;
  }
  // Set only once the engine has taken the request, so a refused load leaves the loader free for
  // another.
  sceneName_ = sceneName;
  StartRoutine(AfterLoad(std::move(operation), std::move(success), std::move(failure)));
  return true;
}

Engine::Routine SceneLoader::AfterLoad(std::shared_ptr<Engine::AsyncOperation> operation, Success success,
                                       Failure failure) {
  if (operation) co_await operation;
  // The scene's objects finish their creation on the frame it is announced.
  co_await Engine::NextFrame{};
  Deliver(success, failure);
}

void SceneLoader::Deliver(const Success& success, const Failure& failure) {
  Engine::Scene* scene = Engine::SceneManager::GetSceneByName(sceneName_);
  if (scene == nullptr || scene->RootCount() == 0) {
    // Failure does not clear sceneName_, so the loader stays busy until Unload is called.
    if (failure) failure();
    return;
  }
  if (success) success(scene->RootObjects());
}

bool SceneLoader::Unload() {
  if (!IsBusy()) return false;
  auto name = std::move(sceneName_);
  // A moved-from string has an unspecified value, and IsBusy needs it empty.
  sceneName_.clear();
  return Engine::SceneManager::UnloadSceneAsync(name) != nullptr;
}

void AdditiveSceneLoader::Load(const std::string& sceneName) {
  auto operation = Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
  if (!operation) return;
  // The operation can outlive this component; the Ref then reads null and the handler raises
  // nothing.
  Engine::Ref<AdditiveSceneLoader> self(this);
  operation->Completed += [self, sceneName](Engine::AsyncOperation&) {
    AdditiveSceneLoader* loader = self.Get();
    if (loader == nullptr) return;
    if (Engine::Scene* scene = Engine::SceneManager::GetSceneByName(sceneName)) loader->Loaded.Raise(*scene);
  };
}

void AdditiveSceneLoader::Unload(const std::string& sceneName) { Engine::SceneManager::UnloadSceneAsync(sceneName); }
