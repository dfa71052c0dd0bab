#include "engine/scene/world.h"

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/core/main_thread.h"
#include "engine/core/run_state.h"
#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

namespace {
World* current = nullptr;
constexpr std::string_view kNoWorld = "No engine world exists; create an Engine::World first";
constexpr std::string_view kNoFirstScene = "No scene is registered to load first";
}  // namespace

World::World()
    : previous_(current),
      scenes_(std::make_unique<SceneManagerData>()),
      prefabs_(std::make_unique<PrefabTable>()),
      app_(std::make_unique<ApplicationData>()) {
  current = this;
  SetMainThread();
}

World::~World() {
  Shutdown();
  current = previous_;
  // The outermost world is the run itself: once its scenes and per-world state are gone, what the
  // static facades kept for it goes too. A world made inside another is a run of its own only for
  // what it holds itself.
  if (previous_ == nullptr) {
    extensions_.clear();
    RunState::EndRun();
  }
}

World& World::Current() {
  if (current == nullptr) throw Exception(std::string(kNoWorld));
  return *current;
}

World* World::TryCurrent() { return current; }

void World::AddStartupHook(StartupPhase phase, std::function<void()> hook) {
  if (hook) hooks_.emplace_back(phase, std::move(hook));
}

void World::RunHooks(StartupPhase phase) {
  // By index: a hook may add hooks of a later phase.
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].first != phase) continue;
    auto hook = hooks_[i].second;
    CallGuarded(hook);
  }
}

void World::Start(std::string_view firstScene) {
  SetMainThread();
  RunHooks(StartupPhase::AfterModulesRegistered);
  RunHooks(StartupPhase::BeforeFirstScene);
  std::string name(firstScene);
  if (name.empty() && !scenes_->registrations.empty()) name = scenes_->registrations.front().name;
  if (name.empty()) {
    Console::Error(kNoFirstScene);
  } else {
    SceneManager::LoadScene(name, LoadSceneMode::Single);
  }
  RunHooks(StartupPhase::AfterFirstSceneLoaded);
}

void World::StepFrames(int count, double deltaSeconds) { loop_.StepFrames(count, deltaSeconds); }

void World::Shutdown() {
  if (shutDown_) return;
  shuttingDown_ = true;
  World* outer = current;
  current = this;  // the callbacks below read the static facades
  Application::SendQuit();
  SceneManager::UnloadAll();
  lifecycle_.ProcessDestroyQueue();
  routines_.StopEverything();
  shutDown_ = true;
  current = outer;
}

}  // namespace Engine
