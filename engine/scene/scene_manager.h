#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/async_operation.h"

namespace Engine {

class Scene;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

// Fills a fresh scene with its objects. Objects made inside (SceneObject::Create, Instantiate,
// prefabs) land in that scene and are created (Awake, OnEnable) after the builder returns.
using SceneBuilder = std::function<void(Scene&)>;

struct SceneRegistration {
  std::string name;
  SceneBuilder builder;
};

// Scenes of the current world: registered by name with a builder; a scene's build index is its
// registration order. Loads and unloads requested on one frame are carried out at the start of the
// next frame (before that frame's Start and Update) and announced then.
class SceneManager {
 public:
  static constexpr std::string_view kDontDestroyOnLoadName = "DontDestroyOnLoad";

  static void Register(std::string name, SceneBuilder builder);
  static bool IsRegistered(std::string_view name);
  static int SceneCountInBuildSettings();

  // Unknown name: error log and null.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Additive);
  // Builds the scene inside the call. Unknown name: error log and null.
  static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Not loaded: error log and null.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  // A new empty scene, loaded at once. A name already loaded: error log and null.
  static Scene* CreateScene(std::string name);

  static Scene* GetActiveScene();
  // Only loaded scenes can be active; returns whether it became active.
  static bool SetActiveScene(Scene& scene);
  static Scene* GetSceneByName(std::string_view name);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  // Loaded scenes in load order, the DontDestroyOnLoad scene not counted.
  static int SceneCount();
  static Scene* GetSceneAt(int index);

  // Moves the object's root into the scene that survives loads.
  static void DontDestroyOnLoad(SceneObject& object);

  // Every loaded scene including the DontDestroyOnLoad one, in load order; for engine walks.
  static std::vector<Scene*> AllLoadedScenes();
  // The scene that new objects go to: the one being built, else the active one (made when missing).
  static Scene& CreationTarget();

  static Event<Scene&, LoadSceneMode>& SceneLoaded();
  static Event<Scene&>& SceneUnloaded();
  // previous (may be null), next.
  static Event<Scene*, Scene*>& ActiveSceneChanged();

  // The scene phase of the frame loop.
  static void ProcessPendingOperations();
  // Unloads everything, DontDestroyOnLoad scene included (shut-down).
  static void UnloadAll();

 private:
  static void ChangeActive(Scene* next);
  static void UnloadNow(Scene& scene);
  static Scene* Build(const SceneRegistration& registration, int buildIndex, LoadSceneMode mode);
};

struct SceneManagerData {
  using Registration = SceneRegistration;
  struct Pending {
    bool load;
    std::string name;
    LoadSceneMode mode;
    std::int64_t requestedFrame;
    std::shared_ptr<AsyncOperation> operation;
  };

  std::vector<Registration> registrations;
  std::vector<std::unique_ptr<Scene>> loaded;  // load order
  std::unique_ptr<Scene> dontDestroyOnLoad;
  Scene* active = nullptr;
  std::vector<Scene*> building;
  std::vector<Pending> pending;
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;
  Event<Scene*, Scene*> activeSceneChanged;

  SceneManagerData();
  ~SceneManagerData();
};

}  // namespace Engine
