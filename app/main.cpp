#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/scene_table.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/worker_pool.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "engine/scene/world.h"
#include "engine/window/main_loop.h"
#include "engine/window/window.h"
#include "framework/core/initialization/framework_hooks.h"
#include "game/foundation/controller/game_controller.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/desktop/privacy_popup_modal_overlay.h"
#include "platform/desktop/privacy_popup_plugin.h"

namespace {

// With a window, the world draws through OpenGL; without one it keeps the null renderer.
void AttachRenderer(Engine::Window* window) {
  if (window == nullptr) return;
  auto backend = Engine::GlRenderBackend::Create(*window);
  if (backend) {
    Engine::Renderer::SetBackend(std::move(backend));
  } else {
    Engine::Console::Warning("Drawing nothing: the OpenGL renderer could not start.");
  }
}

int Run(const RopeDuel::CommandLine& options) {
  if (options.dataDirectory) Engine::AppPaths::SetDataDirectory(options.dataDirectory);
  Engine::SetMainThread();

  std::unique_ptr<Engine::Window> window;
  if (!options.headless) {
    window = Engine::Window::Open({});
    if (!window) Engine::Console::Warning("Running headless: no window could be opened.");
  }
  Engine::AudioSystem::Instance().StartOutput(options.headless);
  {
    Engine::World world;
    AttachRenderer(window.get());
    Platform::RegisterDesktopPlugins();
    // Headless runs have no one to click, so their popup keeps answering from its setting.
    if (window) Platform::PrivacyPopupPlugin::SetOverlay(std::make_shared<Platform::PrivacyPopupModalOverlay>());
    Velmora::InstallFrameworkHooks(world);
    // The controller exists before the first scene, which is the loading scene.
    GameController::InstallStartupHook(world);
    RopeDuel::RegisterScenes();

    Engine::Connection screenshot;
    if (options.screenshot) {
      screenshot = world.Loop().FrameEnded.Connect([&options] {
        if (options.frames && Engine::Time::FrameCount() == *options.frames) {
          Engine::Renderer::CaptureFrame(*options.screenshot);
        }
      });
    }
    world.Start();
    Engine::RunMainLoop(world, window.get(), options.frames);
    world.Shutdown();
    Platform::ResetDesktopPlugins();
    Engine::Renderer::SetBackend(nullptr);
  }
  Engine::AudioSystem::Instance().StopOutput();
  window.reset();
  Engine::WorkerPool::Shared().Shutdown();
  return 0;
}

}  // namespace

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
  return Run(options);
}
