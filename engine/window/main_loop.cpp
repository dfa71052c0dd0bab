#include "engine/window/main_loop.h"

#include "engine/core/console.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "engine/window/display_pacing.h"
#include "engine/window/window.h"
#include "engine/window/window_input.h"

namespace Engine {

namespace {
// Follows the target frame rate the game sets (it may change it at any time) with the window's swap
// interval, and tells the loop whether presenting paces the frames.
class PresentPacing {
 public:
  PresentPacing(Window& window, FrameLoop& loop) : window_(window), loop_(loop) {}

  void Follow() {
    const int target = loop_.TargetFrameRate();
    if (applied_ && target == target_) return;
    applied_ = true;
    target_ = target;
    DisplayPacing pacing = ChooseDisplayPacing(window_.VsyncRequested(), window_.RefreshRate(), target);
    if (!window_.SetSwapInterval(pacing.swapInterval)) pacing = {0, false};
    loop_.SetDisplayPaced(pacing.displayPaces);
  }

 private:
  Window& window_;
  FrameLoop& loop_;
  bool applied_ = false;
  int target_ = 0;
};
}  // namespace

std::int64_t RunMainLoop(World& world, Window* window, const MainLoopOptions& options) {
  FrameLoop& loop = world.Loop();
  std::int64_t framesRun = 0;
  bool last = false;
  // The end of each frame decides whether it was the last, so the last one can still be read back
  // before it is presented.
  Connection decide = loop.FrameEnded.Connect([&] {
    ++framesRun;
    const bool stop = options.stopRequested && options.stopRequested();
    if (stop) Application::Quit();
    last = stop || Application::QuitRequested() || (options.frames && framesRun >= *options.frames);
    if (last && options.lastFrame) options.lastFrame();
  });

  WindowInput input;
  Connection inputHook;
  Connection present;
  std::optional<PresentPacing> pacing;
  if (window != nullptr) {
    Screen::SetSize(window->Width(), window->Height());
    Screen::SetDpi(window->Dpi());
    inputHook = loop.InputHook.Connect([window, &input] {
      Input::BeginFrame();
      window->PollEvents([&input](const WindowEvent& event) { input.Apply(event); });
    });
    present = loop.FrameEnded.Connect([window] { window->Present(); });
    pacing.emplace(*window, loop);
  }
  const bool paced = options.paced || window != nullptr;
  while (!last) {
    if (pacing) pacing->Follow();
    if (paced) {
      loop.RunRealtimeFrame();
    } else {
      loop.RunSimulatedFrame();
    }
  }
  // A later run of the same world (tests) starts with the loop waiting for itself again.
  loop.SetDisplayPaced(false);
  return framesRun;
}

}  // namespace Engine
