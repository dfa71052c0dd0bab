#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

class World;
class Window;
struct WindowEvent;

// Feeds one window event to the input state, the screen size and the application's focus, pause
// and quit state.
void ApplyWindowEvent(const WindowEvent& event);

// Runs the world in real time until the application quits, the window closes, or `frames` frames
// have run. With a window, input is read at the start of each frame and the frame is presented at
// its end (after every other FrameEnded handler connected before the call); without one (headless)
// the frames simply run.
void RunMainLoop(World& world, Window* window, std::optional<std::int64_t> frames);

}  // namespace Engine
