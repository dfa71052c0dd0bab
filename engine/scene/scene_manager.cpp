/*
 * Registers, builds, activates and unloads the scenes of the current world, whose SceneManagerData
 * holds all the state these static functions share. Asynchronous requests wait in a pending list
 * that the frame loop drains one frame later; they end in the same build and unload routines as
 * the immediate calls. Event handlers, builders and activation may load or unload scenes
 * themselves, so the code updates its lists before calling out and checks afterwards that a scene
 * still exists.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/checks.h"
#include "engine/core/console.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
constexpr std::string_view kUntitledScene = "Untitled";
constexpr std::string_view kNotRegistered = "Scene couldn't be loaded because it is not registered: ";
constexpr std::string_view kNotLoaded = "Scene couldn't be unloaded because it is not loaded: ";
constexpr std::string_view kAlreadyLoaded = "A scene with this name is loaded already: ";
constexpr std::string_view kDuplicateRegistration = "Scene registered twice; the later builder is kept: ";

SceneManagerData& Data() { return World::Current().Scenes(); }

// Writes index on a match and leaves it alone otherwise. The pointer goes into the registrations
// vector, so a Register call that appends may invalidate it.
const SceneManagerData::Registration* FindRegistration(std::string_view name, int* index = nullptr) {
  auto& registrations = Data().registrations;
  for (std::size_t i = 0; i < registrations.size(); ++i) {
    if (registrations[i].name == name) {
      if (index != nullptr) *index = static_cast<int>(i);
      return &registrations[i];
    }
  }
  return nullptr;
}

}  // namespace

void SceneManager::ChangeActive(Scene* next) {
  auto& data = Data();
  if (data.active == next) return;
  Scene* previous = data.active;
  // Set before the event, so a handler that asks for the active scene gets the new one. next is
  // null when the last loaded scene goes.
  data.active = next;
  CallGuarded([&] { data.activeSceneChanged.Raise(previous, next); });
}

// Destroys the scene's objects with their callbacks and deletes the scene.
void SceneManager::UnloadNow(Scene& scene) {
  auto& data = Data();
  auto it = std::find_if(data.loaded.begin(), data.loaded.end(), [&](const auto& s) { return s.get() == &scene; });
  // Keeps the scene alive to the end of this function, although it leaves the lists first:
  // callbacks below can no longer find it there, and a nested unload of the same scene returns
  // early.
  std::unique_ptr<Scene> owned;
  if (it != data.loaded.end()) {
    owned = std::move(*it);
    data.loaded.erase(it);
  } else if (data.dontDestroyOnLoad.get() == &scene) {
    owned = std::move(data.dontDestroyOnLoad);
  } else {
    return;
  }
  scene.loaded_ = false;
  // The scene is already out of the list, so the oldest remaining one takes over: with A, B, C
  // loaded and A active, B becomes active. Doing this before the objects are destroyed keeps
  // objects made in their callbacks from landing here as the active scene.
  if (data.active == &scene) ChangeActive(data.loaded.empty() ? nullptr : data.loaded.front().get());

  World::Current().Lifecycles().DestroySceneObjects(scene);
  CallGuarded([&] { data.sceneUnloaded.Raise(scene); });
}

Scene* SceneManager::Build(const SceneManagerData::Registration& registration, int buildIndex, LoadSceneMode mode) {
  auto& data = Data();
  // Unloads the newest first. The DontDestroyOnLoad scene is not in this list and so survives.
  if (mode == LoadSceneMode::Single) {
    while (!data.loaded.empty()) UnloadNow(*data.loaded.back());
  }
  // A copy, because the builder may call Register, which can replace or move the stored function
  // while it runs.
  auto builder = registration.builder;
  data.loaded.push_back(std::make_unique<Scene>(registration.name, buildIndex));
  Scene& scene = *data.loaded.back();
  Ref<Scene> alive(&scene);

  auto& lifecycle = World::Current().Lifecycles();
  lifecycle.HoldActivation();
  // A stack, since a builder may load another scene: new objects go to the innermost one, and the
  // outer scene is the target again once the inner builder returns.
  data.building.push_back(&scene);
  CallGuarded([&] { builder(scene); });
  std::erase(data.building, &scene);
  // Marked loaded and, where due, active before the release, so that Awake and OnEnable see a
  // finished scene.
  scene.loaded_ = true;
  if (mode == LoadSceneMode::Single || data.active == nullptr) ChangeActive(&scene);
  lifecycle.ReleaseActivation();
  // Awake or OnEnable may have unloaded the scene. The same can happen in a sceneLoaded handler,
  // hence the second read through the Ref below.
  if (!alive) return nullptr;
  CallGuarded([&] { data.sceneLoaded.Raise(scene, mode); });
  return alive.Get();
}

// Defaulted here, where Scene is a complete type, as destroying the unique_ptr members requires;
// the header only declares it.
SceneManagerData::SceneManagerData() = default;
SceneManagerData::~SceneManagerData() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
  auto& registrations = Data().registrations;
  for (auto& registration : registrations) {
    if (registration.name == name) {
      Console::Warning(std::string(kDuplicateRegistration) + name);
      // Replaced in place, so build indices hold: after A, B and A again, A is still 0 and B still
      // 1.
      registration.builder = std::move(builder);
      return;
    }
  }
  registrations.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) { return FindRegistration(name) != nullptr; }

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(Data().registrations.size()); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  ENGINE_ASSERT_MAIN_THREAD("A scene load was asked for");
  if (FindRegistration(name) == nullptr) {
    Console::Error(std::string(kNotRegistered) + std::string(name));
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  // Stores the name rather than the registration, which is looked up again when the load is
  // carried out.
  Data().pending.push_back({true, std::string(name), mode, World::Current().Clocks().frameCount, operation});
  return operation;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  ENGINE_ASSERT_MAIN_THREAD("A scene load was asked for");
  int index = -1;
  const auto* registration = FindRegistration(name, &index);
  if (registration == nullptr) {
    Console::Error(std::string(kNotRegistered) + std::string(name));
    return nullptr;
  }
  return Build(*registration, index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  ENGINE_ASSERT_MAIN_THREAD("A scene unload was asked for");
  if (GetSceneByName(name) == nullptr) {
    Console::Error(std::string(kNotLoaded) + std::string(name));
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  // The mode is a filler; unloading does not read it.
  Data().pending.push_back({false, std::string(name), LoadSceneMode::Additive, World::Current().Clocks().frameCount,
                            operation});
  return operation;
}

Scene* SceneManager::CreateScene(std::string name) {
  if (GetSceneByName(name) != nullptr) {
    Console::Error(std::string(kAlreadyLoaded) + name);
    return nullptr;
  }
  auto& data = Data();
  // No builder runs and sceneLoaded is not raised. The scene becomes active only when there is no
  // active one.
  data.loaded.push_back(std::make_unique<Scene>(std::move(name), -1));
  Scene& scene = *data.loaded.back();
  scene.loaded_ = true;
  if (data.active == nullptr) ChangeActive(&scene);
  return &scene;
}

Scene* SceneManager::GetActiveScene() { return Data().active; }

bool SceneManager::SetActiveScene(Scene& scene) {
  auto& data = Data();
  const bool loaded = std::any_of(data.loaded.begin(), data.loaded.end(), [&](const auto& s) { return s.get() == &scene; });
  // A scene whose builder is still running is in the list but not yet marked loaded, so it is
  // refused; so is the DontDestroyOnLoad scene, which is not in the list.
  if (!loaded || !scene.loaded_) return false;
  ChangeActive(&scene);
  return true;
}

// Build does not check for duplicate names, so several loaded scenes may share one; the earliest
// loaded wins.
Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& scene : Data().loaded) {
    if (scene->Name() == name) return scene.get();
  }
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  // Scenes made at run time share the index -1 and must not match.
  if (buildIndex < 0) return nullptr;
  for (auto& scene : Data().loaded) {
    if (scene->BuildIndex() == buildIndex) return scene.get();
  }
  return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(Data().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& loaded = Data().loaded;
  return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[index].get() : nullptr;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
  auto& data = Data();
  if (!data.dontDestroyOnLoad) {
    data.dontDestroyOnLoad = std::make_unique<Scene>(std::string(kDontDestroyOnLoadName), -1);
    data.dontDestroyOnLoad->loaded_ = true;
  }
  Scene& target = *data.dontDestroyOnLoad;
  SceneObject& root = object.Transform().Root().GameObject();
  Scene& from = root.GetScene();
  if (&from == &target) return;
  std::vector<SceneObject*> tree;
  // Inactive objects are included, or they would stay in the old scene while their parents move.
  root.CollectHierarchy(tree, true);
  for (auto* node : tree) target.Adopt(from.Release(*node));
  // Release took the root out of the old scene's roots. Descendants stay linked to their parents,
  // so just the root is listed here.
  target.roots_.PushBack(root.Transform());
}

std::vector<Scene*> SceneManager::AllLoadedScenes() {
  auto& data = Data();
  std::vector<Scene*> scenes;
  for (auto& scene : data.loaded) scenes.push_back(scene.get());
  if (data.dontDestroyOnLoad) scenes.push_back(data.dontDestroyOnLoad.get());
  return scenes;
}

Scene& SceneManager::CreationTarget() {
  auto& data = Data();
  if (!data.building.empty()) return *data.building.back();
  // CreateScene makes the new scene active because none is, which gives the return below its
  // target.
  if (data.active == nullptr) CreateScene(std::string(kUntitledScene));
  return *data.active;
}

Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() { return Data().sceneLoaded; }
Event<Scene&>& SceneManager::SceneUnloaded() { return Data().sceneUnloaded; }
Event<Scene*, Scene*>& SceneManager::ActiveSceneChanged() { return Data().activeSceneChanged; }

void SceneManager::ProcessPendingOperations() {
  auto& data = Data();
  const auto frame = World::Current().Clocks().frameCount;
  std::vector<SceneManagerData::Pending> due;
  std::vector<SceneManagerData::Pending> later;
  // A request made on frame 7 fails 7 < 7 and waits; on frame 8 it is due. The list is replaced
  // before any work starts, so requests made by callbacks are queued for a later frame and do not
  // disturb the loop.
  for (auto& pending : data.pending) (pending.requestedFrame < frame ? due : later).push_back(std::move(pending));
  data.pending = std::move(later);
  for (auto& pending : due) {
    if (pending.load) {
      int index = -1;
      if (const auto* registration = FindRegistration(pending.name, &index)) Build(*registration, index, pending.mode);
    } else if (Scene* scene = GetSceneByName(pending.name)) {
      UnloadNow(*scene);
    }
    // Completed even when the scene was gone or already unloaded by an earlier request, so nobody
    // waits forever.
    CallGuarded([&] { pending.operation->Complete(); });
  }
}

void SceneManager::UnloadAll() {
  auto& data = Data();
  data.pending.clear();
  // The condition is read again after each unload, since callbacks may create scenes. The
  // DontDestroyOnLoad scene goes once the others are gone.
  while (!data.loaded.empty() || data.dontDestroyOnLoad) {
    if (!data.loaded.empty()) {
      UnloadNow(*data.loaded.back());
    } else {
      UnloadNow(*data.dontDestroyOnLoad);
    }
  }
}

}  // namespace Engine
