#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine {

class World;
class Window;

struct MainLoopOptions {
  // Stop after this many frames; run until the application quits when absent.
  std::optional<std::int64_t> frames;
  // Paced frames run in real time at the target frame rate. Unpaced ones (headless only) run back
  // to back, each one simulated frame long (FrameLoop::RunSimulatedFrame).
  bool paced = true;
  // Asked at the end of every frame; true ends the run as a quit does (a signal, for instance).
  std::function<bool()> stopRequested;
  // Called at the end of the last frame, before it is presented: its pixels are still there to read.
  std::function<void()> lastFrame;
};

// Runs the world until the application quits, the window closes, a stop is requested, or the
// frames asked for have run; returns the number of frames run (at least one). With a window, input
// is read at the start of each frame, the swap interval follows the target frame rate
// (ChooseDisplayPacing), and the frame is presented at its end, after every other FrameEnded handler
// connected before the call; headless, the frames simply run.
std::int64_t RunMainLoop(World& world, Window* window, const MainLoopOptions& options);

}  // namespace Engine
