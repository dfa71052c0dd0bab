#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace Engine {
class Window;
}

namespace RopeDuel {

// The game put together in a world: the sound output, the renderer, the desktop plug-ins, the
// framework's start-up, the game controller and the scenes. The executable runs one; the start-up
// benchmark runs them one after another. Destroying it shuts the game down in order.
class GameSession {
 public:
  static constexpr const char* kSceneLoaded = "Scene loaded: ";

  // Headless without a window: the null renderer and a silent sound output.
  explicit GameSession(Engine::Window* window);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False (logged) when there is a window and its OpenGL renderer cannot start.
  bool RendererStarted() const { return rendererStarted_; }

  // Runs the start-up hooks and loads the first scene (the loading scene). Every scene that loads
  // from then on is logged as "Scene loaded: NAME".
  void Start();
  Engine::World& World() { return *world_; }

 private:
  struct SoundOutput {
    explicit SoundOutput(bool headless);
    ~SoundOutput();
  };

  SoundOutput sound_;
  std::unique_ptr<Engine::World> world_;
  bool rendererStarted_ = true;
  Engine::Connection sceneLoaded_;
};

}  // namespace RopeDuel
