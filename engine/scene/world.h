#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/routine/routine_scheduler.h"
#include "engine/scene/lifecycle.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"

namespace Engine {

class SceneManager;
struct SceneManagerData;
struct PrefabTable;
struct ApplicationData;

enum class StartupPhase {
  AfterModulesRegistered,  // engine modules and types are registered; no scene object exists
  BeforeFirstScene,        // objects made here exist before any scene (kept with DontDestroyOnLoad)
  AfterFirstSceneLoaded,   // the first scene is built, created and announced
};

// The running engine: scenes, lifecycle, routines, clocks and the frame loop. One world is current at
// a time (the static facades Time, SceneManager, Application and the find functions read it); tests
// make a fresh one per test. Destroying the world shuts it down; destroying the outermost one ends
// the run, and what static facades kept for it is forgotten (RunState).
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; an Engine::Exception when there is none.
  static World& Current();
  static World* TryCurrent();

  void AddStartupHook(StartupPhase phase, std::function<void()> hook);
  // Runs the start-up hooks in their order around loading the first scene: the one named, or the
  // first registered when the name is empty. Unknown scene: error log, the hooks still run.
  void Start(std::string_view firstScene = {});

  // Headless stepping: `count` frames of `deltaSeconds` each. Deterministic for a fixed delta.
  void StepFrames(int count, double deltaSeconds);
  void StepFrame(double deltaSeconds) { StepFrames(1, deltaSeconds); }

  // Sends OnApplicationQuit, then destroys every object of every scene (OnDisable, OnDestroy) and
  // stops every routine. Idempotent; the destructor calls it.
  void Shutdown();
  bool IsShutDown() const { return shutDown_; }
  // From the start of Shutdown on: modules stop calling into components that are being torn down.
  bool IsShuttingDown() const { return shuttingDown_ || shutDown_; }

  Lifecycle& Lifecycles() { return lifecycle_; }
  RoutineScheduler& Routines() { return routines_; }
  FrameLoop& Loop() { return loop_; }
  TimeState& Clocks() { return time_; }
  SceneManagerData& Scenes() { return *scenes_; }
  PrefabTable& Prefabs() { return *prefabs_; }
  ApplicationData& App() { return *app_; }

  // Per-world state of an engine module (the tween manager, the render registry...): made on first
  // use, with the world when T takes one, and destroyed with the world after it has shut down.
  template <typename T>
  T& Extension() {
    if (T* found = FindExtension<T>()) return *found;
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&>) {
      made = std::make_shared<T>(*this);
    } else {
      made = std::make_shared<T>();
    }
    // A constructor that asked for its own extension has put one in place already.
    if (T* found = FindExtension<T>()) return *found;
    T& result = *made;
    extensions_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return result;
  }
  template <typename T>
  T* FindExtension() {
    for (auto& [type, extension] : extensions_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(extension.get());
    }
    return nullptr;
  }

 private:
  void RunHooks(StartupPhase phase);

  World* previous_;
  TimeState time_;
  Lifecycle lifecycle_;
  RoutineScheduler routines_{time_};
  FrameLoop loop_{*this};
  std::unique_ptr<SceneManagerData> scenes_;
  std::unique_ptr<PrefabTable> prefabs_;
  std::unique_ptr<ApplicationData> app_;
  std::vector<std::pair<StartupPhase, std::function<void()>>> hooks_;
  bool shutDown_ = false;
  bool shuttingDown_ = false;
  // Last, so extensions go first when the world is destroyed, while its scenes and loop still exist.
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> extensions_;
};

}  // namespace Engine
