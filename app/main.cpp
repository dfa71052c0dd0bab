#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/scene_table.h"
#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/world.h"
#include "engine/window/main_loop.h"
#include "engine/window/window.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = RopeDuel::ParseCommandLine(arguments);
  if (auto* error = std::get_if<RopeDuel::CommandLineError>(&parsed)) {
    std::fprintf(stderr, "rope-duel: %s\n%s", error->message.c_str(), RopeDuel::kUsage);
    return 2;
  }
  const auto& options = std::get<RopeDuel::CommandLine>(parsed);
  if (options.showHelp) {
    std::fputs(RopeDuel::kUsage, stdout);
    return 0;
  }
  if (options.dataDirectory) Engine::AppPaths::SetDataDirectory(options.dataDirectory);
  Engine::SetMainThread();

  std::unique_ptr<Engine::Window> window;
  if (!options.headless) {
    window = Engine::Window::Open({});
    if (!window) Engine::Console::Warning("Running headless: no window could be opened.");
  }

  {
    Engine::World world;
    RopeDuel::RegisterScenes();
    world.Start();
    Engine::RunMainLoop(world, window.get(), options.frames);
    world.Shutdown();
  }
  window.reset();
  Engine::WorkerPool::Shared().Shutdown();
  return 0;
}
